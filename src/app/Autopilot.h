// Plays the game through the same touch input a player has: it holds the right or the
// left half of the screen to steer the ship towards the live box, then to the control
// tower once it carries enough, by way of a booster when one is near and worth it, on the
// heading its flight planner finds clear of missiles, pirates, cores and black holes.
// Whenever the game waits for a tap (tutorial, briefing, a level's end) it taps; the
// screens between levels are its RoutePilot's. It reads the scene and never changes it;
// scenario tests, soak runs and balance checks fly with it.
#pragma once

#include "app/FlightPlanner.h"
#include "app/RoutePilot.h"

#include <glm/glm.hpp>

namespace engine
{
class Input;
}

namespace game
{
class GameSession;
class SpaceShipBase;
} // namespace game

namespace app
{

class Autopilot
{
public:
    // Flies in session's run, which must outlive it.
    explicit Autopilot(const game::GameSession& session)
        : m_session(session), m_route(session), m_planner(session)
    {}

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
    // The way to where the ship should go next, the short way round the field; false
    // when there is nothing to fly to.
    bool _goalDelta(glm::vec2 ship, glm::vec2& toGoal);
    // The ship as its flight controller moves it now.
    FlightPlanner::Ship _shipState(const game::SpaceShipBase& ship) const;
    // The vector from `from` to `to` the short way round the wrapping field.
    glm::vec2 _wrappedDelta(glm::vec2 from, glm::vec2 to) const;

    static constexpr int M_FINGER_ID = 41;           // a finger of its own, apart from the mouse's
    static constexpr float M_BOOSTER_REACH = 35.0f;  // boosters farther than this are left alone
    static constexpr float M_BOOSTER_DETOUR = 22.0f; // extra distance a booster is worth
    static constexpr int M_TAP_INTERVAL_FRAMES = 30;

    const game::GameSession& m_session;
    RoutePilot m_route; // the choices on the home, win and lose screens
    Hold m_hold = Hold::NONE;
    bool m_tapDown = false;
    int m_framesSinceTap = 0;
    glm::vec2 m_goal{0.0f};
    FlightPlanner m_planner;
};

} // namespace app
