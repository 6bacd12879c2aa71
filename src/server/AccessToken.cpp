/*
 * Signs and checks short-lived HS256 tokens through libjwt, with one key for both directions.
 * Issue fills the claims and signs them; Verify decodes with the same key, then tests the
 * algorithm, the identifying claims and the times, and sets the user id once nothing but expiry is
 * left to decide. The object holds just the key and the lifetime, and both methods leave them
 * unchanged.
 */
#include "server/AccessToken.h"

#include <jwt.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace cloud
{
namespace
{
// Verify compares these three with what Issue wrote, so changing one turns every token still in
// use into an INVALID one.
constexpr const char* ISSUER = "starhaul-cloud";
constexpr const char* KIND = "access";
constexpr const char* AUDIENCE = "starhaul-game";
// How far this instance's clock may be behind the one that issued a token.
constexpr long CLOCK_SKEW_SECONDS = 60;

struct JwtFree
{
    void operator()(jwt_t* jwt) const { jwt_free(jwt); }
};
using JwtHandle = std::unique_ptr<jwt_t, JwtFree>;

const unsigned char* _bytes(const std::string& key)
{
    return reinterpret_cast<const unsigned char*>(key.data());
}
} // namespace

AccessToken::AccessToken(std::string key, int lifetimeSeconds)
    : m_key(std::move(key)), m_lifetimeSeconds(lifetimeSeconds)
{}

std::string AccessToken::Issue(const std::string& userId, std::int64_t now) const
{
    jwt_t* raw = nullptr;
    if (jwt_new(&raw) != 0)
        throw std::runtime_error("cannot make a token");
    // From here the handle frees the token on each way out, the throws below included; raw is only
    // borrowed for the C calls.
    JwtHandle jwt(raw);
    if (jwt_add_grant(raw, "iss", ISSUER) != 0 || jwt_add_grant(raw, "sub", userId.c_str()) != 0 ||
        jwt_add_grant(raw, "typ", KIND) != 0 || jwt_add_grant(raw, "aud", AUDIENCE) != 0 ||
        jwt_add_grant_int(raw, "iat", static_cast<long>(now)) != 0 ||
        jwt_add_grant_int(raw, "exp", static_cast<long>(now + m_lifetimeSeconds)) != 0 ||
        jwt_set_alg(raw, JWT_ALG_HS256, _bytes(m_key), static_cast<int>(m_key.size())) != 0)
        throw std::runtime_error("cannot fill a token");
    char* encoded = jwt_encode_str(raw);
    if (encoded == nullptr)
        throw std::runtime_error("cannot sign a token");
    // The encoded text is a C allocation owned by the caller, so it is copied before it is freed.
    std::string token(encoded);
    std::free(encoded);
    return token;
}

TokenCheck AccessToken::Verify(const std::string& token, std::int64_t now, std::string& userId) const
{
    jwt_t* raw = nullptr;
    if (jwt_decode(&raw, token.c_str(), _bytes(m_key), static_cast<int>(m_key.size())) != 0 || raw == nullptr)
        return TokenCheck::INVALID;
    JwtHandle jwt(raw);
    // The algorithm is pinned: a token may not choose "none" or another key type for itself.
    if (jwt_get_alg(raw) != JWT_ALG_HS256)
        return TokenCheck::INVALID;
    // These pointers belong to the decoded token and die with the handle, which is why the subject
    // is copied into userId at the end.
    const char* issuer = jwt_get_grant(raw, "iss");
    const char* kind = jwt_get_grant(raw, "typ");
    const char* subject = jwt_get_grant(raw, "sub");
    const char* audience = jwt_get_grant(raw, "aud");
    if (issuer == nullptr || kind == nullptr || subject == nullptr || audience == nullptr ||
        std::string(issuer) != ISSUER || std::string(kind) != KIND || std::string(audience) != AUDIENCE ||
        *subject == '\0')
        return TokenCheck::INVALID;
    errno = 0;
    // With a lifetime of 900 and now at 10000, an issue time up to 10060 and an expiry up to 10960
    // pass the checks below.
    const long expiry = jwt_get_grant_int(raw, "exp");
    const long issued = jwt_get_grant_int(raw, "iat");
    if (errno != 0)
        return TokenCheck::INVALID;
    // Issued in the future, or living longer than this service gives a token: not ours
    // (a key that signed it leaked, or a clock is far off).
    if (issued > now + CLOCK_SKEW_SECONDS || expiry - issued > m_lifetimeSeconds ||
        expiry > now + m_lifetimeSeconds + CLOCK_SKEW_SECONDS)
        return TokenCheck::INVALID;
    errno = 0;
    // Issue writes no "nbf": a token without one leaves errno set and skips this test.
    const long notBefore = jwt_get_grant_int(raw, "nbf");
    if (errno == 0 && notBefore > now + CLOCK_SKEW_SECONDS)
        return TokenCheck::INVALID;
    userId = subject;
    // The clock allowance does not stretch the lifetime: a token with "exp" 1000 is VALID at 999
    // and EXPIRED at 1000.
    return now < expiry ? TokenCheck::VALID : TokenCheck::EXPIRED;
}

} // namespace cloud
