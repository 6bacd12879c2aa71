// The server auth codes of the desktop's local game service, which stands in for a phone
// platform's: "local:<playerName>:<unixExpiry>:<hex HMAC-SHA256 of "local:<playerName>:<unixExpiry>">",
// signed with a key the game service and this service share. A code is accepted only when
// its signature matches and it has not expired.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace cloud
{

class GameServiceCode
{
public:
    static constexpr std::size_t MAX_NAME_LENGTH = 64;

    // The player name a valid code carries, or nullopt with the reason in error.
    static std::optional<std::string> Verify(const std::string& code, const std::string& key,
                                             std::int64_t now, std::string& error);
};

} // namespace cloud
