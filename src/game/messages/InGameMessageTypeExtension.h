// The radio lines each kind of event may draw from, as localisation keys.
#pragma once

#include "game/messages/InGameMessageType.h"

#include <span>

namespace game
{

struct InGameMessageTypeExtension
{
    // Every key of the type's list, in order; the single key "none" for NONE and any value
    // outside the enumeration.
    static std::span<const char* const> Keys(InGameMessageType type);
    // One key of the type's list, drawn uniformly.
    static const char* ToLocalConstant(InGameMessageType type);
};

} // namespace game
