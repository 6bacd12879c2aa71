// How the lose screen ends: the outcome it reports at the end of its exit, and the kind of
// continue it offers.
#pragma once

#include <cstdint>

namespace game
{

enum class NextStepType : std::int32_t
{
    NONE = 0,              // no outcome chosen: the player leaves to the home screen
    TRY_AGAIN = 1,         // the ship is revived and the level resumes
    WATCH_ADS = 2,         // the continue plays a rewarded video
    BUY_WITH_CURRENCY = 3, // the continue spends lives
};

} // namespace game
