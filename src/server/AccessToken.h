// The signed access tokens: JWTs (HS256) naming the user in "sub", valid for a short time,
// so that a stolen one is soon worthless and every instance can check one without asking
// the database. The key comes from the service's settings and never leaves this class.
#pragma once

#include <cstdint>
#include <string>

namespace cloud
{

enum class TokenCheck
{
    VALID,
    EXPIRED, // well signed but past its "exp": the client refreshes it
    INVALID, // not ours, tampered with, or not an access token
};

class AccessToken
{
public:
    AccessToken(std::string key, int lifetimeSeconds);

    // A token for userId, issued at now (Unix seconds).
    std::string Issue(const std::string& userId, std::int64_t now) const;
    // Checks signature, algorithm, issuer, audience, kind, issue time, not-before and
    // expiry (never further off than one lifetime); sets userId when VALID or EXPIRED.
    TokenCheck Verify(const std::string& token, std::int64_t now, std::string& userId) const;
    int LifetimeSeconds() const { return m_lifetimeSeconds; }

private:
    std::string m_key;
    int m_lifetimeSeconds;
};

} // namespace cloud
