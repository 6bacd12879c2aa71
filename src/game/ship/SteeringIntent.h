// What the player asks of the ship in one physics step when steering by screen halves:
// whether a finger holds the screen, and which half it holds. Read from the fingers with
// no side effects; the flight controller then turns, sounds, squashes and trails by it.
#pragma once

namespace engine
{
class Input;
}

namespace game
{

struct SteeringIntent
{
    enum class Turn
    {
        NONE,  // no half held: no finger, more than one, or one on the middle column
        LEFT,  // the left half is held: an anticlockwise turn
        RIGHT, // the right half is held: a clockwise turn
    };

    bool Touching = false;  // a finger holds the screen: the turn rate builds or holds, else it is 0
    Turn Side = Turn::NONE; // the half held, while Touching

    bool Turns() const { return Side != Turn::NONE; }

    // Reads this step's intent from the frame's touches (no input: no finger). One finger
    // down, moving or resting holds the screen, and a lifted one lets go: a frame may pass
    // without a physics step, so a press or a lift is not always seen in its first or last
    // phase. No finger at all lets go too, so the ship never keeps turning on its own.
    // A cancelled finger and a second finger neither press nor let go: wasTouching (the
    // last step's Touching) stands, and no half is held.
    static SteeringIntent FromTouches(const engine::Input* input, bool wasTouching);
};

} // namespace game
