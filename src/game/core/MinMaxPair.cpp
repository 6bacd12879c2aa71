#include "game/core/MinMaxPair.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <atomic>
#include <string>

namespace game
{

std::int32_t MinMaxPair::RandomValue() const
{
    if (Max < Min)
    {
        // Downloaded records are not checked for it: warn once and keep the lower bound.
        static std::atomic<bool> s_warned{false};
        if (!s_warned.exchange(true))
            engine::Log::Warning("[MinMaxPair.RandomValue] Inverted range (" + std::to_string(Min) + ", " +
                                 std::to_string(Max) + "): using " + std::to_string(Min));
        return Min;
    }
    return engine::Random::Range(Min, Max);
}

std::int32_t MinMaxPair::Clamp(std::int32_t value) const
{
    if (value < Min)
        return Min;
    if (value > Max)
        return Max;
    return value;
}

} // namespace game
