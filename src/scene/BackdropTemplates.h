// The space behind the field, back to front (all under the field's drawing orders):
//   "Backdrop", hung under the camera and kept at the same size on screen through the
//   camera's zooms:
//     "DistantStars"  a fixed cloud of faint stars, shifted a little with the ship's
//                     place in the map
//     "Nebulae"       soft clouds in layers, each layer drifting back by its own share
//                     of the camera's movement
//   "StarLayer<i>"    star fields rebuilt over each level's map, each following the camera
//                     by its parallax factor, so that the nearer ones drift past faster
#pragma once

#include "scene/SceneSettings.h"

namespace engine
{
class CameraFollow;
class Scene;
} // namespace engine

namespace scene
{

// Builds the backdrop behind the camera rig (whose camera sits on the rig's object).
void BuildBackdrop(engine::Scene& scene, const SceneSettings& settings, engine::CameraFollow& rig);

} // namespace scene
