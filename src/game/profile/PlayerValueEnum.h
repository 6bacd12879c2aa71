// The currencies of the profile, as named in SignalOnValueUpdated. Only LIFE and GOLD
// have a value behind them.
#pragma once

#include <cstdint>

namespace game
{

enum class PlayerValueEnum : std::int32_t
{
    NONE = 0,
    LIFE = 1, // repair kits
    GOLD = 2,
    NUM_DAILY_GIFT = 3,
};

} // namespace game
