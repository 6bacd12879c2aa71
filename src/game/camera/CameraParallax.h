// Layered backgrounds that follow the camera, each by its own share: every late frame a
// background moves by the camera's last step times its parallax scale (negative: along
// with the camera, so the layer seems far; positive: against it, so it seems near), eased
// by smoothing. Runs on its own in every state.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine
{
class Transform;
}

namespace game
{

class CameraParallax : public engine::Component
{
public:
    // Takes the main camera when cam is unset, and its position as the starting point.
    void Start() override;
    void LateUpdate() override;

    // Scene settings. A background without a scale (the lists of unequal length) stays
    // put, with one warning at start.
    std::vector<engine::Transform*> backgrounds;
    std::vector<float> parallaxScales; // one per background: share of the camera's step
    // Per second: a background covers smoothing × frame time of the way to its target each
    // frame, all of it at or above 1.
    float smoothing = 1.0f;
    engine::Transform* cam = nullptr; // the main camera

    glm::vec3 previousCamPos{0.0f}; // where the camera was at the last late frame
};

} // namespace game
