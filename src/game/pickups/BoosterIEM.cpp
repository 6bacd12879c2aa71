/*
 * Drives the ring's size and the game's slow-down from one clock. Active frees the object from the
 * ship and splits TimeEffect into growth and collapse, Update turns the elapsed time into a scale
 * and a speed, and Deactive restores the default speed and gives the object back to the ship.
 */
#include "game/pickups/BoosterIEM.h"

#include "game/audio/SoundManager.h"
#include "game/camera/SimpleSlowSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider.h"

#include <algorithm>

namespace game
{
namespace
{

void _setSlow(GameSession& session, float speed)
{
    if (SimpleSlowSystem* slow = session.SlowSystem)
        slow->SetSpeed(speed);
}

} // namespace

void BoosterIEM::Active()
{
    if (Parent)
    {
        GetTransform().SetParent(Parent->Parent());
        GetTransform().SetPosition(Parent->Position());
    }
    BoosterBase::Active();
    _applyScale(0.0f);
    m_currentTime = 0.0f;
    m_activeEffect = true;
    // With TimeEffect at 5 s, growth takes 4.5 s and collapse the remaining 0.5 s.
    m_maxTimeUp = M_GROWTH_SHARE * TimeEffect;
    m_maxTimeDown = TimeEffect - m_maxTimeUp;
    if (SoundManager* sound = Session().Sound)
        sound->PlaySound(sound->IEMBooster, true, 1.0f);
}

void BoosterIEM::Deactive()
{
    BoosterBase::Deactive();
    if (Parent)
        GetTransform().SetParent(Parent, false);
    // The effect can be ended at any point of the pulse, so the speed is put back here and not
    // left to the collapse.
    _setSlow(Session(), SimpleSlowSystem::DEFAULT_SPEED);
    m_activeEffect = false;
}

void BoosterIEM::Update()
{
    if (!m_activeEffect)
        return;
    if (FollowObject)
        GetTransform().SetPosition(FollowObject->Position());
    m_currentTime += engine::Time::DeltaTime();
    const float t = m_currentTime;
    if (t <= m_maxTimeUp)
    {
        const float s = m_maxTimeUp > 0.0f ? t / m_maxTimeUp : 1.0f;
        // Halfway through growth, at 2.25 s of 4.5 s, the speed is 0.5 and the scale 20.
        _setSlow(Session(), 1.0f - s);
        _applyScale(s * MAX_SCALE);
        return;
    }
    // Past the end the clamp holds full speed and the smallest ring until Deactive is called.
    const float u = m_maxTimeDown > 0.0f ? std::clamp((t - m_maxTimeUp) / m_maxTimeDown, 0.0f, 1.0f) : 1.0f;
    _applyScale((1.0f - u) * MAX_SCALE);
    _setSlow(Session(), u);
}

void BoosterIEM::_applyScale(float scale)
{
    // Never quite nothing: the contact disc is sized by the object's scale.
    GetTransform().SetLocalScale(glm::vec3(std::max(scale, M_MIN_SCALE)));
    // The disc is made at the object's scale when it enters the world: remade at the new one.
    if (Wave)
        Wave->SetRadius(Wave->Radius());
}

} // namespace game
