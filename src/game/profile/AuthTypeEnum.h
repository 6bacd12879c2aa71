// The kind of the last successful sign-in, kept in the local file so that the next start
// goes straight to it.
#pragma once

#include <cstdint>

namespace game
{

enum class AuthTypeEnum : std::int32_t
{
    NONE = 0, // never signed in
    ANONYMOUS = 1,
    GOOGLE_PLAY = 2, // the platform game service
    GAME_CENTER = 3, // never written by this game
};

} // namespace game
