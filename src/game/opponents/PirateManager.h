// Decides when pirate ships appear, how many fly at once, where they start and which box
// they chase. At level start it carves the field's planets, rocks and black holes out of
// the pirates' navigation mesh so that they path around them. After the level's delay it
// launches one pirate per physics step until the level's number fly; a pirate that dies
// is replaced on the next step from the level generator's pool.
#pragma once

#include "game/session/SessionComponent.h"

#include "game/core/DifficultyData.h"
#include "game/core/LevelObjectTypeEnum.h"
#include "game/opponents/ThreatField.h"

#include "engine/core/Signal.h"

#include <array>
#include <vector>

namespace engine
{
class NavigationSurface;
class Transform;
} // namespace engine

namespace game
{

class Collectible;

class SimpleAgentScript;

class PirateManager : public SessionComponent
{
public:
    // World units: a pirate closer than this to the player's ship is near it, and its
    // death is heard.
    static constexpr float M_MIN_DIST = 24.0f;

    // A pirate took a pickup.
    engine::Signal<PirateManager, Collectible*> SignalGetCollectible;
    // A pirate has been launched.
    engine::Signal<PirateManager> SignalActiveNewPirate;

    // Scene settings: the radius carved out of the navigation mesh around each kind of
    // field object (PLANET_1 to BLACKHOLE_1), world units; 0 carves nothing for that kind.
    std::array<float, 6> ObstacleRadius{};

    // Level start: no pirate in flight, the difficulty copied, the generator kept, the
    // delay before the first pirate (RespawnPirate, ms) and the most in flight
    // (NbPiratesShips) drawn, the field's obstacles carved into the navigation mesh. The
    // box to chase is kept.
    void Init(DifficultyData difficultyData, const ThreatField& field);
    // One physics step, in every game state: steps the pirates in flight and launches.
    void ForceFixedUpdate();
    // Launches the first dormant pirate at an offset from the player's ship.
    void ShowPirate();
    // The box every pirate chases from now on.
    void ChangeTarget(engine::Transform* newTarget);
    // True when a pirate in flight is closer than M_MIN_DIST to the player's ship.
    bool IsPirateNearPlayer() const;

    // Read access for tests.
    engine::Transform* Target() const { return m_newTarget; }
    int NumPirates() const { return m_numPirates; }
    float TimePirateSpam() const { return m_timePirateSpam; }
    bool ShouldSpawnPirate() const { return m_shouldSpawnPirate; }
    const std::vector<SimpleAgentScript*>& ActiveObject() const { return m_activeObject; }

private:
    // Carves the generator's planet, rock and black hole slots out of the surface and
    // rebuilds it; a mesh that cannot be carved falls back to the bare field.
    void _carveObstacles(engine::NavigationSurface& surface);
    // The first dormant pirate in the generator's list; none when all fly.
    SimpleAgentScript* _getPirate() const;
    void _onPirateExplose(SimpleAgentScript* sas);
    void _onPirateGetCollectible(Collectible* collectible);

    float m_pirateSpawnTimer = 0.0f; // seconds counted since the level started playing
    DifficultyData m_difficultyData;
    ThreatField m_field;           // the level's, from Init
    float m_timePirateSpam = 0.0f; // seconds before pirates start to appear
    bool m_shouldSpawnPirate = false;
    std::vector<SimpleAgentScript*> m_activeObject; // the pirates in flight, in launch order
    std::vector<SimpleAgentScript*> m_stepped;      // the copy a step walks, its room kept
    engine::Transform* m_newTarget = nullptr;       // the box all pirates chase
    int m_numPirates = 0;                           // most pirates in flight at once
    bool m_replacing = false;                       // the next launch replaces a pirate lost
    bool m_hasReportedEmptyPool = false;            // one line per level when none is free
    engine::Connections m_pirateLinks;              // each pooled pirate's signals, once
};

} // namespace game
