/*
 * Turns a per-frame flag into the hint's opacity, which itself holds the fade's progress.
 */
#include "game/messages/TapHint.h"

#include "engine/core/Opacity.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace game
{

void TapHint::Follow(bool takesTap)
{
    if (!Fade)
        return;
    // A frame of 0.05 s adds 0.05 / 0.25 = 0.2, capped at 1.
    Fade->Value = takesTap ? std::min(1.0f, Fade->Value + engine::Time::DeltaTime() / M_FADE_IN_S) : 0.0f;
}

bool TapHint::IsShown() const
{
    return Fade && Fade->Value > 0.0f;
}

} // namespace game
