// Plays the game through the same touch input a player has: it holds the right or the
// left half of the screen to steer the ship towards the live box, then to the control
// tower once it carries enough, and bends its course away from missiles and pirates
// close by. Whenever the game waits for a tap (tutorial, briefing, a level's end) it
// taps; the screens between levels are its RoutePilot's. It reads the scene and never
// changes it; scenario tests, soak runs and balance checks fly with it.
#pragma once

#include "app/RoutePilot.h"

#include <glm/glm.hpp>

namespace engine
{
class Input;
}

namespace app
{

class Autopilot
{
public:
    // One decision per frame: call after Input::BeginFrame and before the frame's fixed
    // steps, so the flight controller sees the touch in the same frame.
    void Steer(engine::Input& input);

    // Where the autopilot is heading, in world units (for tests and the log); the ship's
    // own position when it has nowhere to go.
    glm::vec2 Goal() const { return m_goal; }

private:
    enum class Hold
    {
        NONE,
        LEFT,
        RIGHT
    };

    void _hold(engine::Input& input, Hold hold);
    void _tap(engine::Input& input);
    // The heading the ship should take, or none when there is nothing to fly to.
    bool _desiredHeading(glm::vec2 ship, glm::vec2& heading);
    // Whether the goal lies inside the circle the ship would fly turning to that side.
    bool _insideTurn(glm::vec2 ship, glm::vec2 nose, bool left) const;
    // The vector from `from` to `to` the short way round the wrapping field.
    static glm::vec2 _wrappedDelta(glm::vec2 from, glm::vec2 to);

    static constexpr int M_FINGER_ID = 41;         // a finger of its own, apart from the mouse's
    static constexpr float M_DEAD_ZONE_DEG = 3.0f; // closer than this to the heading it flies straight
    static constexpr float M_THREAT_RADIUS = 9.0f; // missiles and pirates nearer than this push it away
    static constexpr int M_TAP_INTERVAL_FRAMES = 30;
    // The turn rate builds up while a half is held, so real circles are wider than the
    // tightest one.
    static constexpr float M_TURN_CIRCLE_MARGIN = 1.0f;

    RoutePilot m_route; // the choices on the home, win and lose screens
    Hold m_hold = Hold::NONE;
    bool m_tapDown = false;
    int m_framesSinceTap = 0;
    glm::vec2 m_goal{0.0f};
};

} // namespace app
