#include "app/FlightPlanner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/GameManager.h"
#include "game/opponents/MissileControllerV2.h"
#include "game/opponents/SimpleAgentScript.h"
#include "game/session/GameSession.h"
#include "game/world/BlackHole.h"
#include "game/world/LevelGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

namespace app
{

using namespace game;

namespace
{
// What each thing is worth a detour, against one unit gained on the goal.
constexpr float M_MISSILE_RADIUS = 1.3f; // a missile touching the hull, and a little room
constexpr float M_MISSILE_MARGIN = 3.0f;
constexpr float M_MISSILE_WEIGHT = 25.0f;
constexpr float M_MISSILE_MEET = 0.8f;        // two missiles this close blow each other up
constexpr float M_MISSILE_DOWN_BONUS = 12.0f; // one missile fewer on the ship's tail
constexpr float M_PIRATE_WEIGHT = 10.0f;
constexpr float M_CORE_WEIGHT = 30.0f;
constexpr float M_BLACK_HOLE_WEIGHT = 60.0f;
constexpr float M_CONTACT_PENALTY = 500.0f; // a plan that dies in thought
constexpr float M_FACING_WEIGHT = 2.0f;     // a plan that ends nose to the goal is worth a little
constexpr float M_REACH_RADIUS = 0.9f;      // the goal counts as touched this close
constexpr float M_REACH_BONUS = 60.0f;
constexpr float M_KEEP_PLAN_BONUS = 0.5f; // against dithering between near-equal plans

// Hold a half for this many steps, then let go; zero steps is straight flight.
constexpr std::array<int, 7> M_TURN_STEPS = {2, 6, 12, 20, 30, 45, 100};

glm::vec2 _nose(float degrees)
{
    const float radians = glm::radians(degrees);
    return {std::cos(radians), std::sin(radians)};
}

float _cross(glm::vec2 a, glm::vec2 b)
{
    return a.x * b.y - a.y * b.x;
}

// The closest a missile came to the ship between two checks, its offset from the ship
// taken to change evenly from `from` to `to`.
float _closestOnTheWay(glm::vec2 from, glm::vec2 to)
{
    const glm::vec2 way = to - from;
    const float length2 = glm::dot(way, way);
    const float along = length2 > 1e-8f ? std::clamp(-glm::dot(from, way) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::length(from + way * along);
}
} // namespace

void FlightPlanner::Look(glm::vec2 ship)
{
    m_missiles.clear();
    m_hazards.clear();
    GameManager* manager = m_session.Manager;
    LevelGenerator* generator = manager ? manager->LevelGenerator : nullptr;
    if (!generator)
        return;
    for (const MissileControllerV2* missile : generator->AllMissiles())
    {
        if (!missile || missile->IsDead() || !missile->Object().ActiveInHierarchy())
            continue;
        const glm::vec2 delta = _wrapped(glm::vec2(missile->GetTransform().Position()) - ship);
        if (glm::length(delta) > M_LOOK_RADIUS)
            continue;
        const glm::vec2 up(missile->GetTransform().Up());
        m_missiles.push_back({ship + delta, glm::degrees(std::atan2(up.y, up.x)), missile->MovingSpeed(),
                              missile->RotatingSpeed(), missile->MaxTurnRate});
    }
    for (const SimpleAgentScript* pirate : generator->AllPirates())
    {
        if (!pirate || !pirate->Object().ActiveInHierarchy())
            continue;
        const glm::vec2 delta = _wrapped(glm::vec2(pirate->GetTransform().Position()) - ship);
        if (glm::length(delta) > M_LOOK_RADIUS)
            continue;
        const engine::Rigidbody* body = pirate->Object().GetComponent<engine::Rigidbody>();
        m_hazards.push_back(
            {ship + delta, body ? body->Velocity() : glm::vec2(0.0f), 1.4f, 3.0f, M_PIRATE_WEIGHT});
    }

    // The scenery near the ship: planet and rock cores kill on contact, black holes pull.
    engine::PhysicsWorld* physics = manager->GetScene().Service<engine::PhysicsWorld>();
    if (!physics)
        return;
    physics->OverlapCircle(ship, M_LOOK_RADIUS, ~0u, m_found);
    for (engine::GameObject* object : m_found)
    {
        const glm::vec2 position(object->GetTransform().Position());
        if (const BlackHole* hole = object->GetComponent<BlackHole>())
        {
            m_hazards.push_back({position, glm::vec2(0.0f), 1.5f, hole->PullRadius, M_BLACK_HOLE_WEIGHT});
            continue;
        }
        if (std::string_view(object->Name()).find("DestCollider") == std::string_view::npos)
            continue;
        const engine::CircleCollider* core = object->GetComponent<engine::CircleCollider>();
        const float scale = std::abs(object->GetTransform().LossyScale().x);
        const float radius = core ? core->Radius() * scale : 1.0f;
        m_hazards.push_back({position, glm::vec2(0.0f), radius + 0.7f, 3.0f, M_CORE_WEIGHT});
    }
}

bool FlightPlanner::MissileNear(glm::vec2 ship, float within) const
{
    return std::any_of(m_missiles.begin(), m_missiles.end(),
                       [&](const Missile& missile) { return glm::length(missile.Position - ship) < within; });
}

FlightPlanner::Turn FlightPlanner::Choose(const Ship& ship, glm::vec2 toGoal)
{
    Plan best{Turn::NONE, 0};
    float bestScore = _score(ship, best, toGoal);
    for (const Turn side : {Turn::LEFT, Turn::RIGHT})
        for (const int steps : M_TURN_STEPS)
        {
            const Plan plan{side, steps};
            float score = _score(ship, plan, toGoal);
            if (plan.First == m_last.First)
                score += M_KEEP_PLAN_BONUS;
            if (score > bestScore)
            {
                bestScore = score;
                best = plan;
            }
        }
    m_last = best;
    return best.First;
}

float FlightPlanner::_score(const Ship& ship, const Plan& plan, glm::vec2 toGoal)
{
    // The ship, by its flight controller's rules: the turn rate builds while a half is
    // held and drops to 0 when the finger lifts; thrust along the nose; damping; each
    // velocity component clamped.
    glm::vec2 offset(0.0f);
    glm::vec2 velocity = ship.Velocity;
    float heading = ship.HeadingDeg;
    float rate = ship.TurnRateDeg;
    m_thought = m_missiles;
    for (Missile& missile : m_thought)
        missile.LastFromShip = missile.Position - ship.Position;
    float penalty = 0.0f;
    float reward = 0.0f;     // missiles led to their end in thought
    float reachedAt = -1.0f; // seconds until the goal is touched in thought, -1 for never
    float closest = glm::length(toGoal);
    const float damping = 1.0f / (1.0f + M_STEP_S * ship.Damping);
    for (int step = 1; step <= M_HORIZON_STEPS; ++step)
    {
        const bool holding = step <= plan.TurnSteps && plan.First != Turn::NONE;
        if (!holding)
            rate = 0.0f;
        else
            rate = std::clamp(rate + (plan.First == Turn::LEFT ? ship.TurnGrowthDeg : -ship.TurnGrowthDeg),
                              -ship.MaxTurnRateDeg, ship.MaxTurnRateDeg);
        velocity += _nose(heading) * (ship.Thrust * M_STEP_S);
        velocity *= damping;
        heading += rate;
        velocity = glm::clamp(velocity, glm::vec2(-ship.MaxVelocity), glm::vec2(ship.MaxVelocity));
        offset += velocity * M_STEP_S;
        const glm::vec2 at = ship.Position + offset;

        for (Missile& missile : m_thought)
        {
            const glm::vec2 up = _nose(missile.HeadingDeg);
            const float turn = glm::degrees(_cross(up, at - missile.Position) * missile.SteeringGain);
            missile.HeadingDeg +=
                std::clamp(turn, -missile.MaxTurnRateDeg, missile.MaxTurnRateDeg) * M_STEP_S;
            missile.Position += _nose(missile.HeadingDeg) * (missile.Speed * M_STEP_S);
        }
        if (step % M_CHECK_EVERY != 0)
            continue;
        const float t = M_STEP_S * static_cast<float>(step);
        const float toGo = glm::length(toGoal - offset);
        if (toGo < M_REACH_RADIUS && reachedAt < 0.0f)
            reachedAt = t;
        closest = std::min(closest, toGo);
        const float nearness = 1.0f / (1.0f + t); // the near future is the surer one
        bool touched = false;
        auto weigh = [&](float gap, float margin, float weight) {
            if (gap < 0.0f)
                touched = true;
            else if (gap < margin)
            {
                const float depth = (margin - gap) / margin;
                penalty += weight * depth * depth * nearness * M_CHECK_EVERY / M_HORIZON_STEPS;
            }
        };
        // Missiles that meet each other or a core blow up: a plan that leads them there
        // is worth it.
        for (std::size_t i = 0; i < m_thought.size(); ++i)
        {
            Missile& missile = m_thought[i];
            if (missile.Down)
                continue;
            for (std::size_t j = i + 1; j < m_thought.size() && !missile.Down; ++j)
                if (!m_thought[j].Down &&
                    glm::length(missile.Position - m_thought[j].Position) < M_MISSILE_MEET)
                {
                    missile.Down = m_thought[j].Down = true;
                    reward += 2.0f * M_MISSILE_DOWN_BONUS * nearness;
                }
            for (const Hazard& hazard : m_hazards)
                if (!missile.Down && hazard.Weight == M_CORE_WEIGHT &&
                    glm::length(missile.Position - hazard.Position) < hazard.Radius - 0.5f)
                {
                    missile.Down = true;
                    reward += M_MISSILE_DOWN_BONUS * nearness;
                }
            const glm::vec2 fromShip = missile.Position - at;
            if (!missile.Down)
                weigh(_closestOnTheWay(missile.LastFromShip, fromShip) - M_MISSILE_RADIUS, M_MISSILE_MARGIN,
                      M_MISSILE_WEIGHT);
            missile.LastFromShip = fromShip;
        }
        for (const Hazard& hazard : m_hazards)
            weigh(glm::length(at - (hazard.Position + hazard.Velocity * t)) - hazard.Radius, hazard.Margin,
                  hazard.Weight);
        if (touched)
        {
            penalty += M_CONTACT_PENALTY * nearness;
            break; // dead in thought: the sooner, the worse
        }
    }
    // Touching the goal soon beats everything but danger; short of that, a plan that
    // passes close and ends close, nose to the goal, is the better one.
    if (reachedAt >= 0.0f)
        return M_REACH_BONUS - M_REACH_BONUS * 0.25f * reachedAt + reward - penalty;
    const glm::vec2 left = toGoal - offset;
    const float gained = glm::length(toGoal) - 0.5f * (closest + glm::length(left));
    const float facing = glm::length(left) > 1e-3f ? glm::dot(_nose(heading), glm::normalize(left)) : 1.0f;
    return gained + M_FACING_WEIGHT * facing + reward - penalty;
}

glm::vec2 FlightPlanner::_wrapped(glm::vec2 delta) const
{
    const glm::vec3 size = m_session.LevelBounds.Size();
    for (int axis = 0; axis < 2; ++axis)
        if (size[axis] > 0 && std::abs(delta[axis]) > size[axis] * 0.5f)
            delta[axis] -= std::copysign(size[axis], delta[axis]);
    return delta;
}

} // namespace app
