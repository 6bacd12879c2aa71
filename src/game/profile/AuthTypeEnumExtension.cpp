/*
 * Maps each named sign-in kind to a string literal; NONE and unlisted values share the default
 * branch, so the result is never null.
 */
#include "game/profile/AuthTypeEnumExtension.h"

namespace game
{

const char* AuthTypeEnumExtension::ToDescription(AuthTypeEnum value)
{
    switch (value)
    {
    case AuthTypeEnum::ANONYMOUS:
        return "Anonymous";
    case AuthTypeEnum::GOOGLE_PLAY:
        return "GooglePlay";
    case AuthTypeEnum::GAME_CENTER:
        return "GameCenter";
    default:
        return "none";
    }
}

} // namespace game
