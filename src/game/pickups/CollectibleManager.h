// Turns the level's pool of pickups into live ones: one box at a time, a new box each
// time the live one is taken, and one booster at a time after a countdown drawn from the
// level's difficulty. The pool is the level generator's own list; the game controller
// drives the countdown each physics step while playing and hands taken pickups back.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "game/core/DifficultyData.h"
#include "game/core/LevelObjectTypeEnum.h"

#include <vector>

namespace game
{

class Collectible;

class CollectibleManager : public engine::Component
{
public:
    // Takes the level's record and the generator's pickup list, frees the whole pool and
    // starts the first booster countdown. Called once the level is built.
    void Init(DifficultyData difficultyData, std::vector<Collectible*>& allCollectible);
    // One physics step of the booster countdown; a booster goes live when it runs out.
    void ForceFixedUpdate();
    // Makes a random free pickup live as type and raises SignalOnGenerateCollectible. With
    // no free pickup, logs once per level and does nothing.
    void GenerateCollectible(LevelObjectTypeEnum type);
    // Returns a taken pickup to the free pool; a booster restarts the booster countdown.
    void ReleaseCollectible(Collectible* collectible);

    // Raised with each pickup made live.
    engine::Signal<CollectibleManager, Collectible*> SignalOnGenerateCollectible;

    // Read access for tests: the countdown (seconds) and the free pool's indexes.
    bool ShouldSpawnBooster() const { return m_shouldSpawnBooster; }
    float BoosterSpawnTimer() const { return m_boosterSpawnTimer; }
    float TimeBoosterSpam() const { return m_timeBoosterSpam; }
    const std::vector<int>& AllCollectibleIndexAvailable() const { return m_allCollectibleIndexAvailable; }

private:
    // One of the three boosters with equal chance.
    LevelObjectTypeEnum _getRandomBoosterType();
    // A new booster countdown length from the record's RespawnBooster (ms), in seconds.
    float _drawBoosterDelay() const;

    std::vector<Collectible*>* m_listObject = nullptr; // the generator's pickup list, shared
    float m_boosterSpawnTimer = 0.0f;                  // seconds counted in the current countdown
    DifficultyData m_difficultyData;
    float m_timeBoosterSpam = 0.0f;                  // length of the current countdown, seconds
    std::vector<int> m_allCollectibleIndexAvailable; // free pool entries, in no particular order
    bool m_shouldSpawnBooster = false;               // a booster countdown is running
    bool m_reportedEmptyPool = false;                // the empty pool was logged this level
};

} // namespace game
