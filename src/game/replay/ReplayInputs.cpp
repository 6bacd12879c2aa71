/*
 * Turns a frame's touch events into replay records and feeds such records back into the input.
 * Capture walks the frame's touches in order and appends to the caller's list. Inject reads that
 * list through a cursor the caller keeps between calls, so it counts on records sorted by frame
 * and on rising frame numbers. Two helpers convert between output pixels and steps of the game
 * area, which may differ between recording and playback.
 */
#include "game/replay/ReplayInputs.h"

#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace game
{
namespace
{
// Clamps to 0..1, then rounds to the nearest step: with start 100 and size 400, position 300 gives
// 0.5, half of POSITION_STEPS. An area without size gives 0, which avoids a division by zero.
std::uint16_t _fraction(float position, int start, int size)
{
    if (size <= 0)
        return 0;
    const float fraction = std::clamp((position - static_cast<float>(start)) / static_cast<float>(size), 0.0f, 1.0f);
    return static_cast<std::uint16_t>(std::lround(fraction * ReplayInput::POSITION_STEPS));
}

// Undoes _fraction up to its rounding; a position that was clamped comes back at the edge.
float _position(std::uint16_t fraction, int start, int size)
{
    return static_cast<float>(start) + static_cast<float>(fraction) / ReplayInput::POSITION_STEPS * static_cast<float>(size);
}
} // namespace

void ReplayInputs::Capture(const engine::Input& input, const SDL_Rect& area, std::uint32_t frame,
                           std::vector<ReplayInput>& out)
{
    for (int i = 0; i < input.TouchCount(); ++i)
    {
        const engine::Touch& touch = input.GetTouch(i);
        ReplayInput noted;
        switch (touch.Phase)
        {
        case engine::TouchPhase::BEGAN:
            noted.What = ReplayInput::Kind::BEGAN;
            break;
        case engine::TouchPhase::ENDED:
            noted.What = ReplayInput::Kind::ENDED;
            break;
        case engine::TouchPhase::CANCELLED:
            noted.What = ReplayInput::Kind::CANCELLED;
            break;
        default:
            continue; // a finger held or moved: the steering tape has what it did
        }
        noted.Frame = frame;
        // An id outside eight signed bits is clamped instead of wrapping: 300 is kept as 127, not
        // 44.
        noted.Finger = static_cast<std::int8_t>(std::clamp(touch.FingerId, -128, 127));
        noted.X = _fraction(touch.Position.x, area.x, area.w);
        noted.Y = _fraction(touch.Position.y, area.y, area.h);
        out.push_back(noted);
    }
    // Comes after the frame's touches and has no finger or position, so those fields are zero.
    if (input.BackPressed())
        out.push_back({frame, ReplayInput::Kind::BACK, 0, 0, 0});
}

bool ReplayInputs::Inject(engine::Input& input, const SDL_Rect& area, std::uint32_t frame,
                          const std::vector<ReplayInput>& inputs, std::size_t& next)
{
    bool back = false;
    // next stops at the first record of a later frame, so the records of one frame go in together,
    // in recorded order.
    for (; next < inputs.size() && inputs[next].Frame <= frame; ++next)
    {
        const ReplayInput& noted = inputs[next];
        if (noted.Frame < frame)
            continue; // a frame already gone (cannot happen in order; skipped all the same)
        const glm::vec2 position(_position(noted.X, area.x, area.w), _position(noted.Y, area.y, area.h));
        switch (noted.What)
        {
        case ReplayInput::Kind::BEGAN:
            input.InjectTouch(noted.Finger, position, engine::TouchPhase::BEGAN);
            break;
        case ReplayInput::Kind::ENDED:
            input.InjectTouch(noted.Finger, position, engine::TouchPhase::ENDED);
            break;
        case ReplayInput::Kind::CANCELLED:
            input.InjectTouch(noted.Finger, position, engine::TouchPhase::CANCELLED);
            break;
        case ReplayInput::Kind::BACK:
            back = true;
            break;
        }
    }
    return back;
}

} // namespace game
