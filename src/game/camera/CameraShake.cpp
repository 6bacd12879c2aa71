#include "game/camera/CameraShake.h"

#include "game/session/GameSession.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace game
{

void CameraShake::Awake()
{
    Session().Shake = this;
}

void CameraShake::OnDestroy()
{
    if (Session().Shake == this)
        Session().Shake = nullptr;
}

void CameraShake::Kick(float amplitude, float seconds)
{
    if (amplitude <= 0.0f || seconds <= 0.0f)
        return;
    const float now = m_length > 0.0f ? m_amplitude * m_left / m_length : 0.0f;
    if (amplitude < now)
        return;
    m_amplitude = amplitude;
    m_length = m_left = seconds;
}

void CameraShake::LateUpdate()
{
    // On top of where the follow stage has just put the camera; a follow that eases keeps a
    // little of the last offset, which dies away with it.
    m_offset = glm::vec2(0.0f);
    if (m_left <= 0.0f)
        return;
    m_left = std::max(0.0f, m_left - engine::Time::DeltaTime());
    const float fade = m_left / m_length;
    m_offset = glm::vec2(engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f)) *
               m_amplitude * fade * fade;
    engine::Transform& camera = GetTransform();
    camera.SetPosition(camera.Position() + glm::vec3(m_offset, 0.0f));
}

} // namespace game
