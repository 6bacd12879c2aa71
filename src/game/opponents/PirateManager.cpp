#include "game/opponents/PirateManager.h"
#include "game/session/GameSession.h"

#include "game/opponents/SimpleAgentScript.h"
#include "game/ship/SpaceShipBase.h"

#include "engine/core/Transform.h"

#include <glm/glm.hpp>

namespace game
{

void PirateManager::Init(DifficultyData difficultyData, LevelGenerator* levelGenerator)
{
    m_activeObject.clear();
    m_difficultyData = difficultyData;
    m_pirateSpawnTimer = 0.0f;
    m_levelGenerator = levelGenerator;
    m_timePirateSpam = static_cast<float>(m_difficultyData.RespawnPirate.RandomValue()) / 1000.0f;
    m_numPirates = m_difficultyData.NbPiratesShips.RandomValue();
    m_shouldSpawnPirate = m_numPirates >= 1;
}

void PirateManager::ForceFixedUpdate()
{
    // Pirates are launched once the agents can fly: until then none is ever in flight.
}

void PirateManager::ChangeTarget(engine::Transform* newTarget)
{
    m_newTarget = newTarget;
}

bool PirateManager::IsPirateNearPlayer() const
{
    if (!GameSession::Current().SpaceShip)
        return false;
    const glm::vec3 player = GameSession::Current().SpaceShip->GetTransform().Position();
    for (const SimpleAgentScript* pirate : m_activeObject)
        if (glm::distance(pirate->GetTransform().Position(), player) < M_MIN_DIST)
            return true;
    return false;
}

} // namespace game
