/*
 * Hands out pickups by index: the free list holds positions in the shared pool,
 * GenerateCollectible removes one and ReleaseCollectible puts it back. ForceFixedUpdate counts up
 * to a drawn delay, stops its own countdown and asks for a booster; releasing a booster draws a
 * new delay and starts counting again. Init comes first, as it binds the pool, fills the free list
 * and draws the first delay.
 */
#include "game/pickups/CollectibleManager.h"

#include "game/core/LevelObjectTypeEnumExtension.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/pickups/Collectible.h"

#include <algorithm>
#include <cassert>
#include <numeric>

namespace game
{

void CollectibleManager::Init(DifficultyData difficultyData, std::vector<Collectible*>& allCollectible)
{
    m_difficultyData = difficultyData;
    m_boosterSpawnTimer = 0.0f;
    // Only the address is kept, so the list must outlive its use here, and reordering it would
    // make the free indexes name other pickups.
    m_listObject = &allCollectible;
    // Reads m_difficultyData, so the record has to be stored before this.
    m_timeBoosterSpam = _drawBoosterDelay();
    m_allCollectibleIndexAvailable.resize(m_listObject->size());
    // A pool of 4 gives 0, 1, 2, 3, replacing whatever an earlier level left.
    std::iota(m_allCollectibleIndexAvailable.begin(), m_allCollectibleIndexAvailable.end(), 0);
    m_shouldSpawnBooster = true;
    m_reportedEmptyPool = false;
}

void CollectibleManager::ForceFixedUpdate()
{
    if (!m_shouldSpawnBooster)
        return;
    m_boosterSpawnTimer += engine::Time::FixedDeltaTime();
    if (m_boosterSpawnTimer > m_timeBoosterSpam)
    {
        // The countdown stays off while the booster is live.
        m_shouldSpawnBooster = false;
        GenerateCollectible(_getRandomBoosterType());
    }
}

void CollectibleManager::GenerateCollectible(LevelObjectTypeEnum type)
{
    if (m_allCollectibleIndexAvailable.empty())
    {
        // The level holds too few pickups for a live box, a live booster and the box being
        // replaced at once (a crowded or tiny field): this pickup is skipped.
        if (!m_reportedEmptyPool)
            engine::Log::Warning("[CollectibleManager.GenerateCollectible] No free pickup in the pool of " +
                                 std::to_string(m_listObject ? m_listObject->size() : 0) +
                                 "; nothing is made live");
        m_reportedEmptyPool = true;
        return;
    }
    // k is a position in the free list, not in the pool: with 0, 2, 3 free, k = 1 picks pool entry
    // 2. The upper bound is exclusive.
    const int k = engine::Random::Range(0, static_cast<int>(m_allCollectibleIndexAvailable.size()));
    Collectible* collectible = (*m_listObject)[m_allCollectibleIndexAvailable[k]];
    collectible->SetObjects(type);
    m_allCollectibleIndexAvailable.erase(m_allCollectibleIndexAvailable.begin() + k);
    if (type != LevelObjectTypeEnum::COLLECTIBLE)
    {
        const glm::vec3 at = collectible->GetTransform().Position();
        engine::Log::Info(std::string("[CollectibleManager] A ") +
                          LevelObjectTypeEnumExtension::ToString(type) + " pickup appears at (" +
                          std::to_string(static_cast<int>(at.x)) + ", " +
                          std::to_string(static_cast<int>(at.y)) + ")");
    }
    // Raised last, when Type is set and the index is off the free list, so a listener asking for
    // another pickup cannot draw this one again.
    SignalOnGenerateCollectible.Raise(collectible);
}

void CollectibleManager::ReleaseCollectible(Collectible* collectible)
{
    assert(m_listObject && "CollectibleManager::ReleaseCollectible before Init");
    // Turns the pointer back into its index: the third pickup of the pool gives 2.
    const auto found = std::find(m_listObject->begin(), m_listObject->end(), collectible);
    if (found == m_listObject->end())
    {
        assert(false && "CollectibleManager::ReleaseCollectible: not a pickup of this level");
        return;
    }
    m_allCollectibleIndexAvailable.push_back(static_cast<int>(found - m_listObject->begin()));
    // Type outlives the taking, so it still tells a booster from a box here.
    switch (collectible->Type)
    {
    case LevelObjectTypeEnum::BOOSTER_SHIELD:
    case LevelObjectTypeEnum::BOOSTER_SPEED_UP:
    case LevelObjectTypeEnum::BOOSTER_IEM:
        m_boosterSpawnTimer = 0.0f;
        m_shouldSpawnBooster = true;
        m_timeBoosterSpam = _drawBoosterDelay();
        break;
    default:
        break;
    }
}

LevelObjectTypeEnum CollectibleManager::_getRandomBoosterType()
{
    // Relies on the three booster values being consecutive, shield first and IEM last; the + 1
    // makes the exclusive bound include IEM.
    return static_cast<LevelObjectTypeEnum>(
        engine::Random::Range(static_cast<int>(LevelObjectTypeEnum::BOOSTER_SHIELD),
                              static_cast<int>(LevelObjectTypeEnum::BOOSTER_IEM) + 1));
}

// A draw of 7500 gives 7.5 s.
float CollectibleManager::_drawBoosterDelay() const
{
    // The record holds milliseconds.
    return static_cast<float>(m_difficultyData.RespawnBooster.RandomValue()) / 1000.0f;
}

} // namespace game
