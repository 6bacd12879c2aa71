/*
 * Reduces the frame's touches to one intent through early exits: the finger count is settled
 * first, then the single finger's phase, and its x position is read only once that finger is known
 * to hold the screen.
 */
#include "game/ship/SteeringIntent.h"

#include "engine/input/Input.h"

namespace game
{

namespace
{

bool holdsTheScreen(engine::TouchPhase phase, bool wasTouching)
{
    switch (phase)
    {
    case engine::TouchPhase::BEGAN:
    case engine::TouchPhase::MOVED:
    case engine::TouchPhase::STATIONARY:
        return true;
    case engine::TouchPhase::ENDED:
        return false;
    case engine::TouchPhase::CANCELLED:
        break;
    }
    return wasTouching;
}

} // namespace

SteeringIntent SteeringIntent::FromTouches(const engine::Input* input, bool wasTouching)
{
    const int touchCount = input ? input->TouchCount() : 0;
    if (touchCount == 0)
        return {};
    SteeringIntent intent{wasTouching, Turn::NONE};
    if (touchCount > 1)
        return intent;
    const engine::Touch& touch = input->GetTouch(0);
    intent.Touching = holdsTheScreen(touch.Phase, wasTouching);
    if (!intent.Touching)
        return intent;
    // On a screen 1000 wide the middle is 500: x = 700 gives RIGHT, x = 300 gives LEFT, and
    // exactly 500 leaves NONE with Touching true.
    const float middle = static_cast<float>(input->ScreenSize().x) * 0.5f;
    if (touch.Position.x > middle)
        intent.Side = Turn::RIGHT;
    else if (touch.Position.x < middle)
        intent.Side = Turn::LEFT;
    return intent;
}

} // namespace game
