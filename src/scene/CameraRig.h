// The camera rig: the main camera with its follow stage on the ship, which keeps the shot
// width that SimpleCameraZoom moves between the play shot and the close-up.
#pragma once

#include "scene/SceneSettings.h"

namespace engine
{
class CameraFollow;
class Scene;
class Transform;
} // namespace engine

namespace scene
{

// Builds the rig following target, already on it at the play shot; returns its follow stage.
engine::CameraFollow& BuildCameraRig(engine::Scene& scene, const CameraSettings& settings,
                                     engine::Transform& target);

// Half the view height, world units, of a shot of this width on the 9:16 game area.
float OrthographicSizeOfShot(float shotWidth);

} // namespace scene
