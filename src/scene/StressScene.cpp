/*
 * Builds a load test: one orthographic camera, then one sprite object per requested item, laid out
 * in a grid centred on the origin and each given its own random spin speed.
 */
#include "scene/StressScene.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/diagnostics/StressSpinner.h"

#include <cmath>

namespace scene
{

void BuildStressScene(engine::Scene& scene, int objects)
{
    constexpr float M_VIEW_HALF_HEIGHT = 20.0f;
    constexpr float M_VIEW_HALF_WIDTH = M_VIEW_HALF_HEIGHT * 9.0f / 16.0f;

    engine::GameObject& cameraObject = scene.CreateObject("MainCamera");
    cameraObject.AddComponent<engine::Camera>().OrthographicSize = M_VIEW_HALF_HEIGHT;

    // A grid with the view's proportions, one cell per object.
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(objects * 9.0f / 16.0f))));
    // Rounded up, so a part-filled last row still gets its space: 100 objects give 8 columns and
    // 13 rows.
    const int rows = (objects + columns - 1) / columns;
    // The smaller quotient keeps the cells square and the grid inside the view: with 100 objects,
    // 22.5 / 8 = 2.81 wins over 40 / 13 = 3.08.
    const float cell = std::min(2 * M_VIEW_HALF_WIDTH / columns, 2 * M_VIEW_HALF_HEIGHT / rows);
    for (int i = 0; i < objects; ++i)
    {
        engine::GameObject& object = scene.CreateObject("StressBox");
        const int column = i % columns, row = i / columns;
        object.GetTransform().SetPosition({(column + 0.5f) * cell - columns * cell * 0.5f,
                                           (row + 0.5f) * cell - rows * cell * 0.5f, 0.0f});
        auto& sprite = object.AddComponent<engine::SpriteRenderer>();
        sprite.Art = "pickups/box.svg";
        sprite.Size = glm::vec2(cell * 0.9f);
        object.AddComponent<game::StressSpinner>().DegreesPerSecond = engine::Random::Range(-180.0f, 180.0f);
    }
}

} // namespace scene
