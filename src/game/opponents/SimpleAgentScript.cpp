/*
 * Keeps a pooled pirate in one of two states, dormant or flying, and steers it while it flies.
 * Reset revives the body and must come before Init, which only shows the pirate and starts the
 * chase. Each playing step scales the fixed time step by the session's slow-motion speed, then
 * moves along the mesh path or, off the mesh, straight at the target. The handlers connected in
 * Awake pass the body's pickups and death on as the pirate's own signals, and death makes it
 * dormant again.
 */
#include "game/opponents/SimpleAgentScript.h"

#include "game/camera/SimpleSlowSystem.h"
#include "game/core/GameState.h"
#include "game/opponents/LaunchPlacement.h"
#include "game/session/GameSession.h"
#include "game/ship/SpaceShipBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavigationAgent.h"

#include <glm/glm.hpp>

#include <algorithm>

namespace game
{

void SimpleAgentScript::PreInit(float difficultySpeed)
{
    // Percent to factor: 150 gives 1.5, so a Speed of 8 pushes at 12 units per second.
    m_difficultySpeed = difficultySpeed / 100.0f;
}

void SimpleAgentScript::Awake()
{
    if (!SpaceShipBase)
        return;
    m_onGetCollectible =
        SpaceShipBase->SignalGetCollectible.Connect(this, &SimpleAgentScript::_onGetCollectible);
    m_onDead = SpaceShipBase->SignalIsDead.Connect(this, &SimpleAgentScript::_onDead);
}

void SimpleAgentScript::Reset()
{
    if (SpaceShipBase)
        SpaceShipBase->Reset();
    m_isDead = true;
    m_hasDestination = false;
}

void SimpleAgentScript::Init()
{
    m_isDead = false;
    Object().SetActive(true);
    // Reset and death clear the destination flag but keep m_target, so the remembered box is
    // handed to the agent again here.
    SetTarget(m_target);
}

void SimpleAgentScript::SetTarget(engine::Transform* target)
{
    m_target = target;
    m_hasDestination = false;
    m_replanTimer = 0.0f;
    if (target && Agent && Agent->IsOnMesh())
        m_hasDestination = Agent->SetDestination(glm::vec2(target->Position()));
}

void SimpleAgentScript::ForceFixedUpdate()
{
    if (m_isDead)
        return;
    const GameState state = Session().Level().State;
    if (state == GameState::GAMEOVER)
    {
        // A body that is missing or already dead would raise no death signal, so the pirate is
        // then retired directly.
        if (SpaceShipBase && !SpaceShipBase->IsDead())
            SpaceShipBase->Explose(); // back in the pool through _onDead
        else
            _onDead();
        return;
    }
    if (state != GameState::PLAYING)
        return;
    const float slow = Session().SlowSystem ? Session().SlowSystem->Speed() : 1.0f;
    const float dt = engine::Time::FIXED_STEP * slow;
    const float push = Speed * m_difficultySpeed;
    if (Agent && Agent->IsOnMesh())
        _fly(dt, push);
    else
        _flyStraight(dt, push);
}

void SimpleAgentScript::_fly(float dt, float push)
{
    Agent->Move(glm::vec2(GetTransform().Up()) * push * dt);
    // A path lost (arrived short of the box, crowded out) or never given is asked for again.
    if (!m_target || (m_hasDestination && Agent->HasPath()))
        return;
    m_replanTimer += engine::Time::FIXED_STEP;
    // A refused destination is asked for again on every step, while an accepted path that was lost
    // waits for the interval. The timer counts unscaled steps, so slow motion does not lengthen
    // the wait.
    if (!m_hasDestination || m_replanTimer >= M_REPLAN_INTERVAL_S)
    {
        m_replanTimer = 0.0f;
        m_hasDestination = Agent->SetDestination(glm::vec2(m_target->Position()));
    }
}

void SimpleAgentScript::_flyStraight(float dt, float push)
{
    if (!m_target)
        return;
    engine::Transform& self = GetTransform();
    const glm::vec2 d = glm::vec2(m_target->Position()) - glm::vec2(self.Position());
    const float distance = glm::length(d);
    if (distance <= 0.0f)
        return;
    const float speed = push + (Agent ? Agent->Speed : 0.0f);
    // The cap stops the pirate on the target instead of past it: 0.1 units away with a step of
    // 0.24, it moves 0.1.
    const float step = std::min(distance, speed * dt);
    self.SetPosition(self.Position() + glm::vec3(d / distance * step, 0.0f));
    FaceTowards(self, glm::vec2(m_target->Position()));
}

void SimpleAgentScript::_onGetCollectible(Collectible* collectible)
{
    SignalGetCollectible.Raise(collectible);
}

void SimpleAgentScript::_onDead()
{
    // Listeners run while IsDead() is still false and the object is still shown.
    SignalOnExplose.Raise(this);
    // The body stays dead until the next launch resets it: a missile's one touch carries two
    // deadly words, and a body brought back at once would blow up twice.
    Object().SetActive(false);
    m_isDead = true;
    m_hasDestination = false;
}

} // namespace game
