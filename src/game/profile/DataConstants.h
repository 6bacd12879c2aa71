// Names of the game's own files in the user's data folder.
#pragma once

namespace game
{

struct DataConstants
{
    static constexpr const char* PLAYER_AUTH_NAME = "playerAuth.json"; // the last sign-in kind
};

} // namespace game
