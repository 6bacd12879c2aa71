// Keeps the backdrop hung under the camera at the same size on screen while the camera
// zooms: each late frame (after the camera rig has set the view) it scales its object by
// the camera's view height over the play shot's. The far layers then stay put in a
// close-up instead of swelling, and their large soft art is rasterised at one size.
#pragma once

#include "engine/core/Component.h"

namespace engine
{
class Camera;
}

namespace game
{

class KeepScreenSize : public engine::Component
{
public:
    void LateUpdate() override;

    // Scene settings.
    engine::Camera* Camera = nullptr;        // the zooming camera; nothing happens without one
    float ReferenceOrthographicSize = 20.0f; // view half-height, world units, at which the scale is 1
};

} // namespace game
