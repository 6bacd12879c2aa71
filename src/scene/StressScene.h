// The engine's stress scene: a camera over a grid of spinning copies of one sprite.
#pragma once

namespace engine
{
class Scene;
}

namespace scene
{

// Fills the scene with `objects` spinning sprites laid out over the portrait view.
void BuildStressScene(engine::Scene& scene, int objects);

} // namespace scene
