// What the missiles' and pirates' managers need of the level's field, handed over by the
// field's builder at every level start: the level's missiles and pirates (lists that stay
// the same objects, refilled at each start), the two ranges of launch offsets from the
// ship, the field's obstacle slots (position and kind, parallel lists) that the pirates'
// navigation mesh is carved around, and the pirates' walkable ground.
#pragma once

#include "game/core/LevelObjectTypeEnum.h"
#include "game/core/MinMaxPair.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine
{
class NavigationSurface;
}

namespace game
{

class MissileControllerV2;
class SimpleAgentScript;

struct ThreatField
{
    const std::vector<MissileControllerV2*>* Missiles = nullptr;
    const std::vector<SimpleAgentScript*>* Pirates = nullptr;
    MinMaxPair NearLaunch; // offset range from the ship for a launch, world units
    MinMaxPair FarLaunch;  // the second range, drawn as often
    const std::vector<glm::vec3>* ObstaclePositions = nullptr;
    const std::vector<LevelObjectTypeEnum>* ObstacleKinds = nullptr;
    engine::NavigationSurface* Surface = nullptr; // null: the scene's own
};

} // namespace game
