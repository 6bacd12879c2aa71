#include "game/camera/SimpleParallax.h"

#include "game/core/GameState.h"

#include "engine/core/Transform.h"
#include "game/session/GameSession.h"

namespace game
{
namespace
{

// The ship's share of the way from the map's centre to its far side on one axis; 0 before
// any map is built.
float _share(float ship, float max)
{
    return max != 0.0f ? ship / max : 0.0f;
}

} // namespace

void SimpleParallax::Update()
{
    if (Session().Level().State != GameState::PLAYING || !Ship)
        return;
    const glm::vec3 ship = Ship->Position();
    const glm::vec3 max = Session().LevelBounds.Max();
    GetTransform().SetLocalPosition(
        glm::vec3(_share(ship.x, max.x) * MaxPos.x, _share(ship.y, max.y) * MaxPos.y, M_DEPTH));
}

} // namespace game
