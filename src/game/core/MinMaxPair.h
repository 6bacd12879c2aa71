// A range of integers that every difficulty parameter and many scene settings are made
// of. A value type: copied, never shared. Min == Max is a fixed value.
#pragma once

#include <cstdint>

namespace game
{

struct MinMaxPair
{
    std::int32_t Min = 0; // included
    std::int32_t Max = 0; // excluded from random draws

    constexpr MinMaxPair() = default;
    constexpr MinMaxPair(std::int32_t min, std::int32_t max) : Min(min), Max(max) {}

    // A new draw from [Min, Max) on every call through the engine's generator; Min when
    // Min == Max. A pair whose Max is below its Min (bad data) also gives Min, and the
    // first such draw of the run logs a warning.
    std::int32_t RandomValue() const;
    // value limited to the closed range [Min, Max]: Min when below it, Max when above.
    std::int32_t Clamp(std::int32_t value) const;

    friend constexpr bool operator==(const MinMaxPair&, const MinMaxPair&) = default;
};

} // namespace game
