// The codes the identity provider gives its accounts for the hosted store's sign-in:
// ID tokens (JWT, RS256) naming the player in "sub", from this provider ("iss") for the
// store ("aud"), living LIFETIME_S, each with an id of its own ("jti") so that the store
// takes it once.
#pragma once

#include "identity/SigningKey.h"

#include <cstdint>
#include <string>

namespace identity
{

class CodeIssuer
{
public:
    static constexpr const char* ISSUER = "starhaul-id";
    static constexpr const char* AUDIENCE = "starhaul-cloud";
    static constexpr std::int64_t LIFETIME_S = 300;
    static constexpr std::size_t MAX_NAME_LENGTH = 64;

    explicit CodeIssuer(SigningKey key) : m_key(std::move(key)) {}

    // True for a name a code may carry: 1 to 64 bytes, no control characters.
    static bool IsUsableName(const std::string& player);
    // A code for player issued at now (Unix seconds); empty when it cannot be signed.
    std::string Issue(const std::string& player, std::int64_t now) const;

private:
    SigningKey m_key;
};

} // namespace identity
