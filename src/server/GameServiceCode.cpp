/*
 * Checks signed sign-in codes with libjwt and checks the key they are verified with through
 * OpenSSL. Verify goes from the signature to the algorithm, the issuer and audience, the lifetime
 * and last the names, and stops with a reason at the first check that fails. It does not call
 * CheckPublicKey, and it keeps no record of the ids it has seen.
 */
#include "server/GameServiceCode.h"

#include <jwt.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cerrno>
#include <memory>

namespace cloud
{
namespace
{
constexpr int MIN_KEY_BITS = 2048;

struct JwtFree
{
    void operator()(jwt_t* jwt) const { jwt_free(jwt); }
};

bool _isPrintable(const std::string& text)
{
    // Control characters and an empty text are refused, while bytes from 0x80 up pass, so UTF-8
    // names do too. Without the cast such bytes would be negative where char is signed, and
    // refused.
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    return !text.empty();
}

bool _is(const char* grant, const char* wanted)
{
    // A missing grant is a null pointer, from which a std::string must not be built.
    return grant != nullptr && std::string(grant) == wanted;
}
} // namespace

std::string GameServiceCode::CheckPublicKey(const std::string& publicKey)
{
    // The memory BIO reads publicKey in place, so the text has to outlive it.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(publicKey.data(), static_cast<int>(publicKey.size())), &BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr, &EVP_PKEY_free);
    if (!key)
        return "is not a PEM public key";
    if (EVP_PKEY_base_id(key.get()) != EVP_PKEY_RSA || EVP_PKEY_bits(key.get()) < MIN_KEY_BITS)
        return "is not an RSA key of at least " + std::to_string(MIN_KEY_BITS) + " bits";
    return {};
}

std::optional<GameServiceClaims> GameServiceCode::Verify(const std::string& code,
                                                         const std::string& publicKey, std::int64_t now,
                                                         std::string& error)
{
    if (publicKey.empty())
    {
        error = "game-service sign-in is not configured";
        return std::nullopt;
    }
    jwt_t* raw = nullptr;
    if (jwt_decode(&raw, code.c_str(), reinterpret_cast<const unsigned char*>(publicKey.data()),
                   static_cast<int>(publicKey.size())) != 0 ||
        raw == nullptr)
    {
        error = "game-service code not signed by the game service";
        return std::nullopt;
    }
    // From here each return frees the token; raw stays valid as long as jwt does.
    std::unique_ptr<jwt_t, JwtFree> jwt(raw);
    // The algorithm is pinned: a code that names HS256 would have been checked with the
    // public key as its secret, which every install could do.
    if (jwt_get_alg(raw) != JWT_ALG_RS256)
    {
        error = "game-service code not signed by the game service";
        return std::nullopt;
    }
    if (!_is(jwt_get_grant(raw, "iss"), ISSUER) || !_is(jwt_get_grant(raw, "aud"), AUDIENCE))
    {
        error = "game-service code from another issuer or for another audience";
        return std::nullopt;
    }
    // libjwt returns 0 for a missing number and tells it apart through errno, so an old errno
    // value has to be cleared first.
    errno = 0;
    const long issued = jwt_get_grant_int(raw, "iat");
    const long expiry = jwt_get_grant_int(raw, "exp");
    // At now = 1000, an issue time up to 1060 passes; a code issued at 1000 may expire at 1600 but
    // not at 1601.
    if (errno != 0 || issued > now + CLOCK_SKEW_S || expiry - issued > MAX_LIFETIME_S)
    {
        error = "game-service code with an unusable lifetime";
        return std::nullopt;
    }
    // No clock skew is granted here: a code that expires at this very second is refused.
    if (expiry <= now)
    {
        error = "expired game-service code";
        return std::nullopt;
    }
    const char* subject = jwt_get_grant(raw, "sub");
    const char* id = jwt_get_grant(raw, "jti");
    // The grants' text belongs to the token, so it is copied. A missing one becomes empty, which
    // the checks below refuse.
    GameServiceClaims claims{subject ? subject : "", id ? id : "", expiry};
    if (claims.Player.size() > MAX_NAME_LENGTH || !_isPrintable(claims.Player))
    {
        error = "game-service code with an unusable player name";
        return std::nullopt;
    }
    if (claims.CodeId.size() < MIN_ID_LENGTH || claims.CodeId.size() > MAX_ID_LENGTH ||
        !_isPrintable(claims.CodeId))
    {
        error = "game-service code without a usable id";
        return std::nullopt;
    }
    return claims;
}

} // namespace cloud
