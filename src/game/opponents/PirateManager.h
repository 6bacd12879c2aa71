// Decides when pirate ships appear, how many fly at once, where they start and which box
// they chase. Today it takes the level's draws, keeps the box to chase and answers
// whether a pirate is near the player; launching pirates comes with the pirate agents,
// so none flies yet.
#pragma once

#include "game/core/DifficultyData.h"

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

#include <vector>

namespace engine
{
class Transform;
}

namespace game
{

class Collectible;
class LevelGenerator;
class SimpleAgentScript;

class PirateManager : public engine::Component
{
public:
    // World units: a pirate closer than this to the player's ship is near it.
    static constexpr float M_MIN_DIST = 24.0f;

    // A pirate took a pickup.
    engine::Signal<PirateManager, Collectible*> SignalGetCollectible;
    // A pirate has been launched.
    engine::Signal<PirateManager> SignalActiveNewPirate;

    // Level start: no pirate in flight, the difficulty copied, the generator kept, the
    // delay before the first pirate (RespawnPirate, ms) and the most in flight
    // (NbPiratesShips) drawn. The box to chase is kept.
    void Init(DifficultyData difficultyData, LevelGenerator* levelGenerator);
    // One physics step, in every game state: steps the pirates in flight and launches.
    void ForceFixedUpdate();
    // The box every pirate chases from now on.
    void ChangeTarget(engine::Transform* newTarget);
    // True when a pirate in flight is closer than M_MIN_DIST to the player's ship.
    bool IsPirateNearPlayer() const;

    // Read access for tests.
    engine::Transform* Target() const { return m_newTarget; }
    int NumPirates() const { return m_numPirates; }
    float TimePirateSpam() const { return m_timePirateSpam; }
    bool ShouldSpawnPirate() const { return m_shouldSpawnPirate; }

private:
    float m_pirateSpawnTimer = 0.0f; // seconds counted since the level started playing
    DifficultyData m_difficultyData;
    LevelGenerator* m_levelGenerator = nullptr;
    float m_timePirateSpam = 0.0f; // seconds before pirates start to appear
    bool m_shouldSpawnPirate = false;
    std::vector<SimpleAgentScript*> m_activeObject; // the pirates in flight, in launch order
    engine::Transform* m_newTarget = nullptr;       // the box all pirates chase
    int m_numPirates = 0;                           // most pirates in flight at once
};

} // namespace game
