// The server auth codes of the game service: ID tokens (JWT, RS256) that the game
// service's identity provider signs with its private key. This service holds only the
// provider's public key, so no game install can make a code; a code is accepted when it
// is signed by that key for this service (audience) by that provider (issuer), names a
// usable player, lives no longer than MAX_LIFETIME_S and has not expired. Each code also
// carries an id ("jti") that the caller spends once (CloudStore::SpendCode).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace cloud
{

struct GameServiceClaims
{
    std::string Player;      // "sub": the game-service account's player name
    std::string CodeId;      // "jti": spent at the first sign-in with the code
    std::int64_t Expiry = 0; // "exp", Unix seconds
};

class GameServiceCode
{
public:
    static constexpr std::size_t MAX_NAME_LENGTH = 64;
    static constexpr std::size_t MIN_ID_LENGTH = 16;
    static constexpr std::size_t MAX_ID_LENGTH = 128;
    static constexpr std::int64_t MAX_LIFETIME_S = 600;
    static constexpr std::int64_t CLOCK_SKEW_S = 60;
    static constexpr const char* ISSUER = "starhaul-id";
    static constexpr const char* AUDIENCE = "starhaul-cloud";

    // The claims of a valid code, or nullopt with the reason in error. publicKey is the
    // provider's PEM public key; empty refuses every code.
    static std::optional<GameServiceClaims> Verify(const std::string& code, const std::string& publicKey,
                                                   std::int64_t now, std::string& error);
    // Empty when publicKey is a PEM RSA public key of at least 2048 bits; else the reason.
    static std::string CheckPublicKey(const std::string& publicKey);
};

} // namespace cloud
