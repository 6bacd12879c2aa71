/*
 * Sizes and moves the camera through one shared step, which LateUpdate runs with an eased fraction
 * and Snap with 1. Sizing comes first and needs no target.
 */
#include "engine/render/CameraFollow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace engine
{

void CameraFollow::Snap() { _follow(1.0f); }

void CameraFollow::LateUpdate()
{
    // Exponential easing: the same feel whatever the frame rate.
    const float easing = Damping > 0.0f ? 1.0f - std::exp(-Time::DeltaTime() / Damping) : 1.0f;
    // With Damping 0.5 and a 0.1 second frame, the fraction is 1 - exp(-0.2), about 0.18 of the
    // remaining gap.
    _follow(easing);
}

void CameraFollow::_follow(float easing)
{
    Camera* camera = Object().GetComponent<Camera>();
    if (!camera)
        return;
    const float aspect = camera->Aspect();
    if (ShotWidth > 0.0f && aspect > 0.0f)
        camera->OrthographicSize = ShotWidth / aspect * 0.5f;
    if (!Target)
        return;
    Transform& transform = GetTransform();
    const glm::vec3 from = transform.Position();
    const glm::vec3 to = Target->Position();
    transform.SetPosition(glm::vec3(glm::mix(glm::vec2(from), glm::vec2(to), easing), from.z));
}

} // namespace engine
