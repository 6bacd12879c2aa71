// Text forms of AuthTypeEnum, for log lines.
#pragma once

#include "game/profile/AuthTypeEnum.h"

namespace game
{

class AuthTypeEnumExtension
{
public:
    // "none", "Anonymous", "GooglePlay" or "GameCenter"; "none" for any other value.
    static const char* ToDescription(AuthTypeEnum value);
};

} // namespace game
