/*
 * Acts on nearby objects in two separate ways. Each fixed step, a circle query finds the bodies in
 * reach and a force draws them to the centre; the trigger callbacks, in turn, pick out the ship
 * and missiles by object name. Entering and leaving switch the ship's PullZone state or tell the
 * missile, and staying inside shrinks either one with its distance until it is swallowed. Other
 * objects are pulled but otherwise left alone.
 */
#include "game/world/BlackHole.h"

#include "game/core/CollisionKeys.h"

#include "game/camera/PullZone.h"
#include "game/opponents/MissileControllerV2.h"
#include "game/session/GameSession.h"
#include "game/ship/SpaceShipBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"

#include <glm/gtx/norm.hpp>

#include <algorithm>
#include <string>

namespace game
{
namespace
{

bool _isShip(const engine::GameObject& object)
{
    return CollisionKeys::Names(object.Name(), CollisionKeys::PLAYER_SHIP);
}

// Null both for an object without the deadly name and for one that has the name but not the
// component, so callers need only test the result.
MissileControllerV2* _missile(const engine::GameObject& object)
{
    if (!CollisionKeys::Names(object.Name(), CollisionKeys::DEADLY))
        return nullptr;
    return object.GetComponent<MissileControllerV2>();
}

} // namespace

glm::vec2 BlackHole::PullForce(glm::vec2 toCentre, float mass, float stepSeconds) const
{
    const float distance = glm::length(toCentre);
    // The second test still guards the division below when MinRadius is set to 0 and the body sits
    // exactly on the centre.
    if (distance < MinRadius || distance <= 0.0f)
        return glm::vec2(0.0f);
    // With the default settings, a mass of 1 and a step of 0.02, a body 2 away gets 14 / (4 * 0.05
    // + 1) * 2, about 23.3; at 9 away it is about 5.5. The + 1 keeps the divisor from nearing zero
    // close in.
    return toCentre / distance * GravitationalPull / (distance * distance * DistanceMultiplier + 1.0f) *
           mass * (stepSeconds * 100.0f);
}

void BlackHole::Update()
{
    GetTransform().SetAngleZ(GetTransform().AngleZ() + M_SPIN_PER_FRAME);
}

void BlackHole::FixedUpdate()
{
    engine::PhysicsWorld* physics = GetScene().Service<engine::PhysicsWorld>();
    if (!physics)
        return;
    const glm::vec2 centre(GetTransform().Position());
    physics->OverlapCircle(centre, PullRadius, LayersToPull, m_inReach);
    for (engine::GameObject* object : m_inReach)
    {
        engine::Rigidbody* body = object->GetComponent<engine::Rigidbody>();
        // Kinematic bodies do not answer to forces, so they are passed over.
        if (!body || body->IsKinematic())
            continue;
        const glm::vec2 toCentre = centre - glm::vec2(object->GetTransform().Position());
        body->AddForce(PullForce(toCentre, body->Mass(), engine::Time::FIXED_STEP));
    }
    // Drops the pointers, which could outlive their objects, but keeps the capacity for the next
    // step.
    m_inReach.clear();
}

void BlackHole::OnTriggerEnter(engine::GameObject& other)
{
    if (_isShip(other))
        PullZone::SetShipInside(Session(), true);
    else if (MissileControllerV2* missile = _missile(other))
        missile->EnterOnBlackHole();
}

void BlackHole::OnTriggerExit(engine::GameObject& other)
{
    if (_isShip(other))
        PullZone::SetShipInside(Session(), false);
    else if (MissileControllerV2* missile = _missile(other))
        missile->ExitBlackHole();
}

void BlackHole::OnTriggerStay(engine::GameObject& other)
{
    // Full size from distance 1 outwards, shrinking to nothing at the centre; swallowed
    // close to it (but not exactly on it, where nothing is left to see go).
    const float q = glm::distance2(other.GetTransform().Position(), GetTransform().Position());
    // q is a squared distance, so the size drops faster than the distance: 0.5 away gives a scale
    // of 0.25, and the swallowing limit, about 0.32 away, gives 0.1.
    const float scale = std::clamp(q, 0.0f, 1.0f);
    const bool swallowed = q > 0.0f && q <= M_DEATH_SQUARED;
    if (_isShip(other))
    {
        SpaceShipBase* ship = Session().SpaceShip;
        // Only the session's own ship is shrunk and swallowed; another object that passes the name
        // test is ignored.
        if (!ship || &ship->Object() != &other)
            return;
        // Its shadow goes with it: a full-sized shadow under a vanishing ship reads wrong.
        for (engine::SpriteRenderer* sprite : {ship->SpaceShipSprite, ship->SpaceShipShadowSprite})
            if (sprite)
                sprite->GetTransform().SetLocalScale(glm::vec3(scale));
        if (swallowed)
            ship->DeadOnBlackHole();
    }
    else if (MissileControllerV2* missile = _missile(other))
    {
        // The whole object shrinks here, whereas for the ship only its two sprites do.
        other.GetTransform().SetLocalScale(glm::vec3(scale));
        if (!swallowed)
            return;
        if (engine::Rigidbody* body = other.GetComponent<engine::Rigidbody>())
            body->Sleep();
        missile->DeadOnBlackHole();
    }
}

} // namespace game
