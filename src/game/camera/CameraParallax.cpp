/*
 * Start settles which camera to follow and records its position, and each LateUpdate turns the
 * camera's movement since then into a shift for every background that has a scale. The recorded
 * position is replaced at the end of each update, so the next one sees only the new movement.
 */
#include "game/camera/CameraParallax.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <string>

namespace game
{

void CameraParallax::Start()
{
    if (!cam)
        if (engine::Camera* main = engine::Camera::Main())
            cam = &main->GetTransform();
    // Without this the first update would take the camera's whole distance from the origin as one
    // step.
    if (cam)
        previousCamPos = cam->Position();
    if (backgrounds.size() != parallaxScales.size())
        engine::Log::Warning("[CameraParallax] '" + Object().Name() + "' has " +
                             std::to_string(backgrounds.size()) + " backgrounds and " +
                             std::to_string(parallaxScales.size()) +
                             " parallax scales: the backgrounds without a scale stay put");
}

void CameraParallax::LateUpdate()
{
    if (!cam)
        return;
    const glm::vec3 camPos = cam->Position();
    // Old minus new: a camera going from x 2 to 3 gives -1, which a scale of -0.5 turns into a
    // shift of +0.5.
    const glm::vec2 delta = glm::vec2(previousCamPos) - glm::vec2(camPos);
    // The easing never overshoots its target, however long the frame.
    const float t = std::clamp(smoothing * engine::Time::DeltaTime(), 0.0f, 1.0f);
    const std::size_t count = std::min(backgrounds.size(), parallaxScales.size());
    for (std::size_t i = 0; i < count; ++i)
    {
        engine::Transform* background = backgrounds[i];
        if (!background)
            continue;
        const glm::vec3 position = background->Position();
        const glm::vec3 target(position.x + delta.x * parallaxScales[i],
                               position.y + delta.y * parallaxScales[i], 0.0f);
        background->SetPosition(glm::mix(position, target, t));
    }
    previousCamPos = camPos;
}

} // namespace game
