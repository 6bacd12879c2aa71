/*
 * Plays the identity provider: it makes an RSA key pair and signs claims into JWTs. A test takes
 * the claims from Claims, may alter them, and passes them to Sign, or to SignHmac to sign with a
 * secret of its own choice. CloudProcess puts the public key of HonestProvider into the service's
 * config, so codes signed by that instance match the configured key, while another TestProvider
 * has a different pair.
 */
#include "support/TestProvider.h"

#include "server/Crypto.h"

#include <jwt.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace cloudtest
{
namespace
{
std::string _pem(EVP_PKEY* key, bool isPrivate)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> out(BIO_new(BIO_s_mem()), &BIO_free);
    // No cipher and no passphrase are given, so the private key is written as plain PEM that _sign
    // can pass on as it is.
    const int written = isPrivate
                            ? PEM_write_bio_PrivateKey(out.get(), key, nullptr, nullptr, 0, nullptr, nullptr)
                            : PEM_write_bio_PUBKEY(out.get(), key);
    char* data = nullptr;
    const long length = BIO_get_mem_data(out.get(), &data);
    if (written != 1 || length <= 0)
        throw std::runtime_error("cannot write a test key");
    // data points into the BIO's own buffer, so the text is copied before out frees it.
    return std::string(data, static_cast<std::size_t>(length));
}

// The key is PEM text for RS256 and the bare bytes of the secret for HS256.
std::string _sign(const nlohmann::json& claims, jwt_alg_t algorithm, const std::string& key)
{
    jwt_t* raw = nullptr;
    if (jwt_new(&raw) != 0)
        throw std::runtime_error("cannot make a test code");
    // Owned from here on, so the throws below free the token too.
    std::unique_ptr<jwt_t, decltype(&jwt_free)> jwt(raw, &jwt_free);
    if (jwt_add_grants_json(raw, claims.dump().c_str()) != 0 ||
        jwt_set_alg(raw, algorithm, reinterpret_cast<const unsigned char*>(key.data()),
                    static_cast<int>(key.size())) != 0)
        throw std::runtime_error("cannot sign a test code");
    char* encoded = jwt_encode_str(raw);
    if (encoded == nullptr)
        throw std::runtime_error("cannot encode a test code");
    std::string code(encoded);
    std::free(encoded);
    return code;
}
} // namespace

TestProvider::TestProvider()
{
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_RSA_gen(2048), &EVP_PKEY_free);
    if (!key)
        throw std::runtime_error("cannot make a test key");
    m_privatePem = _pem(key.get(), true);
    m_publicPem = _pem(key.get(), false);
}

nlohmann::json TestProvider::Claims(const std::string& player, std::int64_t now)
{
    // Times are in seconds: now = 1000 gives exp = 1300, five minutes later. The random jti makes
    // two codes for the same player at the same time differ.
    return {{"iss", "starhaul-id"}, {"aud", "starhaul-cloud"}, {"sub", player},
            {"iat", now},           {"exp", now + 300},        {"jti", cloud::Crypto::RandomHex(16)}};
}

std::string TestProvider::Sign(const nlohmann::json& claims) const
{
    return _sign(claims, JWT_ALG_RS256, m_privatePem);
}

std::string TestProvider::SignHmac(const nlohmann::json& claims, const std::string& secret)
{
    return _sign(claims, JWT_ALG_HS256, secret);
}

const TestProvider& HonestProvider()
{
    // Made once and kept, so each service config gets the same public key and later codes still
    // match it.
    static const TestProvider provider;
    return provider;
}

} // namespace cloudtest
