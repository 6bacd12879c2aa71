#include "game/ship/TrailRotateManager.h"

#include "engine/core/Time.h"
#include "engine/render/TrailRenderer.h"

#include <algorithm>

namespace game
{

void TrailRotateManager::Update(bool isRight, bool isLeft)
{
    if (m_forceActive)
        return;
    // Both trails show a turn alike, whichever way the ship turns.
    if (isRight || isLeft)
    {
        _target(TrailRight, m_trailRight, M_DEFAULT_TRAIL_SIZE, M_START_TIMER);
        _target(TrailLeft, m_trailLeft, M_DEFAULT_TRAIL_SIZE, M_START_TIMER);
    }
    else
    {
        _target(TrailRight, m_trailRight, 0.0f, M_STOP_TIMER);
        _target(TrailLeft, m_trailLeft, 0.0f, M_STOP_TIMER);
    }
}

void TrailRotateManager::ForceActive()
{
    m_forceActive = true;
    // The full length replaces a ramp under way, so that after the speed-up the trails
    // keep it until the ship changes between turning and flying straight.
    for (Ramp* ramp : {&m_trailLeft, &m_trailRight})
        ramp->Size = ramp->NextSize;
    for (engine::TrailRenderer* trail : {TrailLeft, TrailRight})
        if (trail)
            trail->Time = M_FORCED_TRAIL_SIZE;
}

void TrailRotateManager::ForceDeactive()
{
    m_forceActive = false;
}

void TrailRotateManager::Clear()
{
    for (engine::TrailRenderer* trail : {TrailLeft, TrailRight})
        if (trail)
            trail->Clear();
}

void TrailRotateManager::Update()
{
    if (m_forceActive)
        return;
    const float dt = engine::Time::DeltaTime();
    _advance(TrailRight, m_trailRight, dt);
    _advance(TrailLeft, m_trailLeft, dt);
}

void TrailRotateManager::_target(engine::TrailRenderer* trail, Ramp& ramp, float size, float duration)
{
    // A ramp already heading there runs on; a new request starts from where the trail is.
    if (ramp.NextSize == size)
        return;
    ramp.Size = trail ? trail->Time : ramp.Size;
    ramp.NextSize = size;
    ramp.CurrentTimer = 0.0f;
    ramp.MaxTimer = duration;
}

void TrailRotateManager::_advance(engine::TrailRenderer* trail, Ramp& ramp, float dt)
{
    if (ramp.Size == ramp.NextSize)
        return;
    ramp.CurrentTimer += dt;
    const float t = std::clamp(ramp.CurrentTimer / ramp.MaxTimer, 0.0f, 1.0f);
    float length = ramp.Size + (ramp.NextSize - ramp.Size) * t;
    if (ramp.CurrentTimer > ramp.MaxTimer)
    {
        ramp.Size = ramp.NextSize;
        length = ramp.NextSize;
    }
    if (trail)
        trail->Time = length;
}

} // namespace game
