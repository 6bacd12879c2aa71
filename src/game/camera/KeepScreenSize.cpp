/*
 * Sets a uniform x and y scale from the camera's orthographic size, so 10 against a reference of
 * 20 gives 0.5.
 */
#include "game/camera/KeepScreenSize.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace game
{

void KeepScreenSize::LateUpdate()
{
    if (!Camera || ReferenceOrthographicSize <= 0.0f)
        return;
    const float scale = Camera->OrthographicSize / ReferenceOrthographicSize;
    GetTransform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
}

} // namespace game
