// The game service's identity provider as the tests play it: an RSA key of its own that
// signs ID tokens with any claims and algorithm, so that a test can be the honest provider
// (HonestProvider(), whose public key every test service checks codes with) or a forger.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace cloudtest
{

class TestProvider
{
public:
    TestProvider(); // a fresh key
    TestProvider(const TestProvider&) = delete;
    TestProvider& operator=(const TestProvider&) = delete;

    // The claims an honest code for player issued at now carries: iss, aud, sub, iat,
    // exp (five minutes on), and a fresh jti.
    static nlohmann::json Claims(const std::string& player, std::int64_t now);
    // claims signed RS256 with this provider's key.
    std::string Sign(const nlohmann::json& claims) const;
    // claims signed HS256 with secret: a forger's code.
    static std::string SignHmac(const nlohmann::json& claims, const std::string& secret);

    const std::string& PublicPem() const { return m_publicPem; }

private:
    std::string m_privatePem;
    std::string m_publicPem;
};

// The provider whose public key the test services hold.
const TestProvider& HonestProvider();

} // namespace cloudtest
