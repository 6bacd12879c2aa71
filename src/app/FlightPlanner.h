// The autopilot's eyes and judgement in flight. It looks around the ship for what can kill
// it (homing missiles, pirates, planet and rock cores, black holes and their pull), then
// flies a handful of plans ahead in thought with the ship's own steering rules: hold one
// half of the screen for a while, then let go, or fly straight. Missiles are flown too,
// turning after the ship at their own rate. The plan that gains most on the goal while
// keeping clear of everything wins, and its first step is what the finger does now; the
// next frame plans again from where the ship really is. A missile is faster than the ship
// but turns slower, so the winning plan is often a hard turn across its path.
#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace engine
{
class GameObject;
}

namespace game
{
class GameSession;
}

namespace app
{

class FlightPlanner
{
public:
    // Reads the field of session's run, which must outlive it.
    explicit FlightPlanner(const game::GameSession& session) : m_session(session) {}

    enum class Turn
    {
        NONE, // no finger: the ship flies straight and its turn rate drops to 0
        LEFT,
        RIGHT
    };

    // The ship as its flight controller moves it, read each frame.
    struct Ship
    {
        glm::vec2 Position{0.0f};
        glm::vec2 Velocity{0.0f};
        float HeadingDeg = 90.0f;    // the nose, anticlockwise from +x
        float TurnRateDeg = 0.0f;    // degrees per step, + turns left
        float Thrust = 0.0f;         // units/s gained per second along the nose
        float Damping = 0.0f;        // the body's linear damping
        float MaxVelocity = 10.0f;   // limit of each velocity component
        float TurnGrowthDeg = 0.15f; // added to the turn rate per step while a half is held
        float MaxTurnRateDeg = 5.0f;
    };

    // A missile in flight as it homes: constant speed along its nose, turning after the
    // ship at most at its turn rate.
    struct Missile
    {
        glm::vec2 Position{0.0f};
        float HeadingDeg = 0.0f;
        float Speed = 10.0f;
        float SteeringGain = 20.0f;
        float MaxTurnRateDeg = 90.0f;
        bool Down = false;            // blown up in thought
        glm::vec2 LastFromShip{0.0f}; // where it was from the ship at the last check in thought
    };

    // Something that does not chase: where it is, how it drifts, the distance at which it
    // kills, and how far beyond that it is still worth a detour.
    struct Hazard
    {
        glm::vec2 Position{0.0f};
        glm::vec2 Velocity{0.0f};
        float Radius = 1.0f;
        float Margin = 3.0f;
        float Weight = 1.0f;
    };

    // Gathers missiles and hazards around the ship from the running level.
    void Look(glm::vec2 ship);
    // What the finger should do now to reach goal (a delta from the ship, already taken
    // the short way round the field).
    Turn Choose(const Ship& ship, glm::vec2 toGoal);
    // Whether a missile in flight is closer than within.
    bool MissileNear(glm::vec2 ship, float within) const;

    // What Look found, for tests.
    const std::vector<Missile>& Missiles() const { return m_missiles; }
    const std::vector<Hazard>& Hazards() const { return m_hazards; }

private:
    const game::GameSession& m_session;
    struct Plan
    {
        Turn First = Turn::NONE;
        int TurnSteps = 0; // steps the half is held before the finger lifts
    };

    static constexpr float M_STEP_S = 0.02f; // the flight controller's physics step
    static constexpr int M_HORIZON_STEPS = 100;
    // Steps between hazard checks in thought. A missile's pass is judged on the whole way
    // between two checks, so a head-on one never slips between them.
    static constexpr int M_CHECK_EVERY = 4;
    static constexpr float M_LOOK_RADIUS = 34.0f;

    float _score(const Ship& ship, const Plan& plan, glm::vec2 toGoal);
    glm::vec2 _wrapped(glm::vec2 delta) const;

    std::vector<Missile> m_missiles;
    std::vector<Missile> m_thought; // the missiles flown in thought, kept for their room
    std::vector<Hazard> m_hazards;
    std::vector<engine::GameObject*> m_found; // the overlap query's answer, kept for its room
    Plan m_last;
};

} // namespace app
