/*
 * Keeps a level's pirates in flight up to a drawn number, taking them from a fixed pool. Init must
 * run first: it draws the number and the interval, links the pirates' signals and builds the
 * navigation mesh around the obstacles. ForceFixedUpdate steps the pirates in flight and calls
 * ShowPirate once the timer has passed the interval. m_shouldSpawnPirate is the gate for those
 * launches: ShowPirate closes it when the number is reached or nothing can be launched, and a
 * pirate's explosion works it out again.
 */
#include "game/opponents/PirateManager.h"

#include "game/core/GameState.h"

#include "game/audio/SoundManager.h"
#include "game/opponents/LaunchPlacement.h"
#include "game/opponents/SimpleAgentScript.h"
#include "game/pickups/Collectible.h"
#include "game/session/GameSession.h"
#include "game/ship/SpaceShipBase.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavigationSurface.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cstdio>
#include <string>

namespace game
{
namespace
{

// World units a launch point keeps inside the field's edge, where the mesh is.
constexpr float M_LAUNCH_EDGE = 3.0f;

void _logAt(const char* what, glm::vec3 position, const char* after = "")
{
    char line[160];
    std::snprintf(line, sizeof(line), "[PirateManager] %s at (%.1f, %.1f)%s", what, position.x, position.y,
                  after);
    engine::Log::Info(line);
}

} // namespace

void PirateManager::Init(DifficultyData difficultyData, const ThreatField& field)
{
    m_activeObject.clear();
    m_difficultyData = difficultyData;
    m_pirateSpawnTimer = 0.0f;
    m_field = field;
    m_timePirateSpam = static_cast<float>(m_difficultyData.RespawnPirate.RandomValue()) / 1000.0f;
    m_numPirates = m_difficultyData.NbPiratesShips.RandomValue();
    // A draw of 0 closes the gate from the start, so the spawn timer does not run.
    m_shouldSpawnPirate = m_numPirates >= 1;
    m_replacing = false;
    m_hasReportedEmptyPool = false;

    // Dropped before the early return and before linking again; a second Init with the same pool
    // would otherwise have each explosion handled twice.
    m_pirateLinks.DisconnectAll();
    if (!field.Pirates)
        return;
    // The pool is fixed for the level: its signals are linked once here, and the lists
    // get the room they will ever need, so that play allocates nothing.
    for (SimpleAgentScript* pirate : *field.Pirates)
    {
        m_pirateLinks.Add(pirate->SignalOnExplose.Connect(this, &PirateManager::_onPirateExplose));
        m_pirateLinks.Add(
            pirate->SignalGetCollectible.Connect(this, &PirateManager::_onPirateGetCollectible));
    }
    m_activeObject.reserve(field.Pirates->size());
    m_stepped.reserve(field.Pirates->size());

    // The field's own surface goes before the scene's; with neither, carving is skipped.
    engine::NavigationSurface* surface =
        field.Surface ? field.Surface : GetScene().Service<engine::NavigationSurface>();
    if (surface)
        _carveObstacles(*surface);
}

void PirateManager::_carveObstacles(engine::NavigationSurface& surface)
{
    surface.ClearObstacles();
    static const std::vector<glm::vec3> s_noPositions;
    static const std::vector<LevelObjectTypeEnum> s_noKinds;
    const std::vector<glm::vec3>& positions =
        m_field.ObstaclePositions ? *m_field.ObstaclePositions : s_noPositions;
    const std::vector<LevelObjectTypeEnum>& types =
        m_field.ObstacleKinds ? *m_field.ObstacleKinds : s_noKinds;
    int carved = 0;
    // Positions and kinds are parallel lists and the shorter one ends the walk. A missing list
    // counts as empty, so nothing is carved, yet the mesh is still built.
    for (std::size_t i = 0; i < positions.size() && i < types.size(); ++i)
    {
        const int kind = static_cast<int>(types[i]);
        // The kind indexes ObstacleRadius, so values outside the table are dropped before the
        // lookup; a radius of zero or less leaves no hole in the mesh.
        if (kind < 0 || kind >= static_cast<int>(ObstacleRadius.size()) || ObstacleRadius[kind] <= 0.0f)
            continue;
        surface.AddCircleObstacle(glm::vec2(positions[i]), ObstacleRadius[kind]);
        ++carved;
    }
    if (surface.Build())
        return;
    engine::Log::Warning("[PirateManager] The navigation mesh cannot be built around the field's " +
                         std::to_string(carved) + " obstacles; the pirates fly over the uncarved field");
    // Second try with the obstacles taken out again, since a mesh that ignores them still serves
    // the pirates better than none.
    surface.ClearObstacles();
    if (!surface.Build())
        engine::Log::Error("[PirateManager] No navigation mesh for this level; the pirates keep the last one "
                           "built or, without one, fly straight at the box");
}

void PirateManager::ForceFixedUpdate()
{
    // A pirate stepped may leave the flight (it explodes once the level is over): the pass
    // walks a copy, so every pirate that was in flight gets its step.
    m_stepped.assign(m_activeObject.begin(), m_activeObject.end());
    for (SimpleAgentScript* pirate : m_stepped)
        pirate->ForceFixedUpdate();

    // Pirates already in flight are stepped above in any game state; only the timer and the
    // launches depend on PLAYING and the gate.
    if (Session().Level().State != GameState::PLAYING || !m_shouldSpawnPirate)
        return;
    m_pirateSpawnTimer += engine::Time::FIXED_STEP;
    if (m_pirateSpawnTimer > m_timePirateSpam)
        ShowPirate();
}

void PirateManager::ShowPirate()
{
    SimpleAgentScript* pirate = _getPirate();
    engine::Transform* ship = Session().SpaceShip ? &Session().SpaceShip->GetTransform() : nullptr;
    if (!pirate || !ship)
    {
        // Launches resume when a pirate dies.
        m_shouldSpawnPirate = false;
        if (!m_hasReportedEmptyPool)
            engine::Log::Info("[PirateManager] No dormant pirate to launch with " +
                              std::to_string(m_activeObject.size()) + " of " + std::to_string(m_numPirates) +
                              " in flight; launches wait for one to die");
        m_hasReportedEmptyPool = true;
        return;
    }
    m_activeObject.push_back(pirate);
    pirate->Reset();
    pirate->SetTarget(m_newTarget);

    glm::vec2 start = LaunchPlacement(m_field, glm::vec2(ship->Position()));
    const Bounds& field = Session().LevelBounds;
    // The drawn point can lie beyond the field, so it is pulled back inside. With the centre at 0
    // and an extent of 50, the inset is 47 and a start at x = 62 becomes 47. An extent below the
    // margin gives an inset of 0, which puts the start at the centre instead of crossing the
    // clamp's bounds.
    const glm::vec2 inset = glm::max(glm::vec2(field.Extents) - M_LAUNCH_EDGE, glm::vec2(0.0f));
    start = glm::clamp(start, glm::vec2(field.Center) - inset, glm::vec2(field.Center) + inset);
    engine::Transform& transform = pirate->GetTransform();
    transform.SetPosition(glm::vec3(start, 0.0f));
    FaceTowards(transform, m_newTarget ? glm::vec2(m_newTarget->Position()) : glm::vec2(ship->Position()));

    // The new pirate is already in the list and counts here: with a number of 3, the third launch
    // closes the gate.
    m_shouldSpawnPirate = static_cast<int>(m_activeObject.size()) < m_numPirates;
    pirate->Init();
    char count[48];
    std::snprintf(count, sizeof(count), ", %zu of %d in flight", m_activeObject.size(), m_numPirates);
    _logAt(m_replacing ? "Pirate launched to replace one lost" : "Pirate launched", transform.Position(),
           count);
    // Cleared only after the log line has read it. One flag covers several losses, so after two
    // deaths in a row just the first new launch is logged as a replacement.
    m_replacing = false;
    SignalActiveNewPirate.Raise();
}

void PirateManager::ChangeTarget(engine::Transform* newTarget)
{
    // Kept as well as passed on, because ShowPirate gives it to pirates launched later and reads
    // its position. The transform must therefore stay alive until another target or null replaces
    // it; Init does not reset it.
    m_newTarget = newTarget;
    for (SimpleAgentScript* pirate : m_activeObject)
        pirate->SetTarget(newTarget);
}

bool PirateManager::IsPirateNearPlayer() const
{
    if (!Session().SpaceShip)
        return false;
    const glm::vec3 player = Session().SpaceShip->GetTransform().Position();
    // Only pirates in flight are measured; dormant ones in the pool keep a position too but must
    // not count as near.
    for (const SimpleAgentScript* pirate : m_activeObject)
        if (glm::distance(pirate->GetTransform().Position(), player) < M_MIN_DIST)
            return true;
    return false;
}

SimpleAgentScript* PirateManager::_getPirate() const
{
    if (!m_field.Pirates)
        return nullptr;
    for (SimpleAgentScript* pirate : *m_field.Pirates)
        if (pirate->IsDead())
            return pirate;
    return nullptr;
}

void PirateManager::_onPirateExplose(SimpleAgentScript* sas)
{
    // Erased before the count below, so that the death frees a place: with 3 wanted and 3 in
    // flight, 2 remain and the gate opens again.
    std::erase(m_activeObject, sas);
    const glm::vec3 position = sas->GetTransform().Position();
    const SpaceShipBase* player = Session().SpaceShip;
    SoundManager* sound = Session().Sound;
    if (player && sound && !sound->Explosions.empty() &&
        glm::distance(position, player->GetTransform().Position()) < M_MIN_DIST)
        sound->PlaySound(sound->Explose(), true, 1.0f);
    m_shouldSpawnPirate = static_cast<int>(m_activeObject.size()) < m_numPirates;
    m_replacing = true;
    _logAt("Pirate destroyed", position);
}

void PirateManager::_onPirateGetCollectible(Collectible* collectible)
{
    // A null collectible is left out of the log but still passed on, so listeners must be ready
    // for null.
    if (collectible)
        _logAt(collectible->Type == LevelObjectTypeEnum::COLLECTIBLE ? "A pirate stole the box"
                                                                     : "A pirate took a booster",
               collectible->GetTransform().Position());
    SignalGetCollectible.Raise(collectible);
}

} // namespace game
