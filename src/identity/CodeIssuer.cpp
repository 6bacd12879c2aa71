/*
 * Builds and signs the sign-in tokens: a random id is drawn, the claims are added to a fresh
 * token, and the signing key's private PEM signs it. Failure at any step gives an empty string
 * instead of a partial code. Issue does not check the name itself, so IsUsableName has to be asked
 * first.
 */
#include "identity/CodeIssuer.h"

#include <jwt.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <memory>

namespace identity
{
namespace
{
constexpr std::size_t ID_BYTES = 16;

struct JwtFree
{
    void operator()(jwt_t* jwt) const { jwt_free(jwt); }
};

// Two digits per byte, high half first: 0x3f becomes "3f", and 16 bytes give 32 characters. Empty
// when the random generator fails.
std::string _randomHex(std::size_t bytes)
{
    std::string raw(bytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes)) != 1)
        return {};
    std::string hex;
    for (unsigned char c : raw)
        hex += "0123456789abcdef"[c >> 4], hex += "0123456789abcdef"[c & 0xf];
    return hex;
}
} // namespace

bool CodeIssuer::IsUsableName(const std::string& player)
{
    if (player.empty() || player.size() > MAX_NAME_LENGTH)
        return false;
    // The cast keeps bytes from 0x80 up, as in UTF-8 names, from comparing as negative where char
    // is signed.
    for (char c : player)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    return true;
}

std::string CodeIssuer::Issue(const std::string& player, std::int64_t now) const
{
    const std::string id = _randomHex(ID_BYTES);
    jwt_t* raw = nullptr;
    if (id.empty() || jwt_new(&raw) != 0)
        return {};
    std::unique_ptr<jwt_t, JwtFree> jwt(raw);
    const std::string& pem = m_key.PrivatePem();
    if (jwt_add_grant(raw, "iss", ISSUER) != 0 || jwt_add_grant(raw, "aud", AUDIENCE) != 0 ||
        jwt_add_grant(raw, "sub", player.c_str()) != 0 || jwt_add_grant(raw, "jti", id.c_str()) != 0 ||
        jwt_add_grant_int(raw, "iat", static_cast<long>(now)) != 0 ||
        jwt_add_grant_int(raw, "exp", static_cast<long>(now + LIFETIME_S)) != 0 ||
        jwt_set_alg(raw, JWT_ALG_RS256, reinterpret_cast<const unsigned char*>(pem.data()),
                    static_cast<int>(pem.size())) != 0)
        return {};
    char* encoded = jwt_encode_str(raw);
    if (encoded == nullptr)
        return {};
    std::string code(encoded);
    std::free(encoded);
    return code;
}

} // namespace identity
