/*
 * Builds a level from random draws and streams its scenery around the ship. Init clears the
 * previous level, sizes the field, places pickups and scenery at points kept apart through the
 * shared list m_invalidPosition, then creates missiles and pirates. Planets and black holes are at
 * first only slots, a position and a kind at the same index of two lists; ForceLateUpdate fills
 * nearby slots with new objects or with ones the ship has left behind. Order matters in Init:
 * placement reads the new bounds, and navigation is built after the field is filled.
 */
#include "game/world/LevelGenerator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/navigation/NavigationSurface.h"
#include "game/core/LevelObjectTypeEnumExtension.h"
#include "game/opponents/MissileControllerV2.h"
#include "game/opponents/SimpleAgentScript.h"
#include "game/pickups/Collectible.h"
#include "game/session/GameSession.h"
#include "game/ship/SpaceShipBase.h"
#include "game/ship/SpaceShipController.h"
#include "game/world/LevelObjectDisplayer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game
{

// The reference is to the current session's own bounds, so what it reads changes when Init sizes a
// new field.
const Bounds& LevelGenerator::BOUNDS()
{
    return GameSession::Current().LevelBounds;
}

namespace
{

// Closer than minDistance to any of the first count reserved points.
bool _isTooClose(glm::vec3 point, const std::vector<glm::vec3>& reserved, std::size_t count,
                 float minDistance)
{
    // Points from count onwards are ignored, which lets a caller test against the list as it stood
    // before its own additions. A point at exactly minDistance passes.
    for (std::size_t i = 0; i < count; ++i)
        if (glm::distance(point, reserved[i]) < minDistance)
            return true;
    return false;
}

} // namespace

void LevelGenerator::Init(game::DifficultyData difficultyData)
{
    DifficultyData = difficultyData;
    // Must come before anything is placed: it empties the lists that the steps below append to.
    Restart();

    // SpeedPlayer is a percentage: 100 gives M_INITIAL_SPEED, 150 one and a half times as much.
    GameSession::Current().ShipThrust = SpaceShipController::M_INITIAL_SPEED *
                                        static_cast<float>(DifficultyData.SpeedPlayer.RandomValue()) / 100.0f;

    // For the same state of the random generator, changing the order of these draws or of the
    // placements below gives a different level.
    const int mapSize = DifficultyData.MapSize.RandomValue();
    const int surface = SurfaceSize.RandomValue();
    const int planets = NumPlanets.RandomValue();
    const int blackHoles = NumBlackHole.RandomValue();
    const int pickups = NumCollectibles.RandomValue();

    // The origin, the middle of the start zone, is reserved first, so pickups and scenery keep
    // their distance from it.
    m_invalidPosition.push_back(glm::vec3(0.0f));

    const float mapScale = static_cast<float>(mapSize) / 100.0f;
    // s: the field is s * PlayOrthographicSize units wide and high.
    const float h = 0.5f * PlayOrthographicSize;
    // The product is cut down to a whole number before the minimum is applied: a map size of 150
    // and a surface of 5 make 7.5, so 7.
    const float scale = _playableScale(
        static_cast<float>(static_cast<int>(mapScale * static_cast<float>(surface))), h, mapSize);
    // The field is centred on the origin. With a PlayOrthographicSize of 10, h is 5, and a scale
    // of 7 gives bounds from -35 to 35 on both axes.
    GameSession::Current().LevelBounds.SetMinMax(glm::vec3(-h * scale, -h * scale, 0.0f),
                                                 glm::vec3(h * scale, h * scale, 0.0f));
    // The surface is resized to BOUNDS now and rebuilt once the field is filled.
    engine::NavigationSurface* navigation = _surface();
    if (navigation)
        navigation->SetBounds(glm::vec2(GameSession::Current().LevelBounds.Center),
                              glm::vec2(GameSession::Current().LevelBounds.Size()));

    // Pickups go first, while few points are reserved, and become objects at once; the scenery
    // then has to keep away from them.
    _createItems(pickups, CollectibleTemplate, CollectiblesParent, false);
    // Only the planets grow with the map: at a map size of 150, 7 planets become 10, while the
    // black holes stay as drawn.
    _createItems(static_cast<int>(mapScale * static_cast<float>(planets)), blackHoles);

    // Missiles and pirates become siblings of this object, not its children.
    engine::Transform* parent = GetTransform().Parent();
    const int missiles1 = DifficultyData.MissileLevel1.RandomValue();
    const int missiles2 = DifficultyData.MissileLevel2.RandomValue();
    const int missiles3 = DifficultyData.MissileLevel3.RandomValue();
    _createMissiles(missiles1, missiles2, missiles3, MissileTemplate, parent, DifficultyData.SpeedMissiles);
    _createPirates(DifficultyData.NbPiratesShips.RandomValue(), EnemyTemplate, parent,
                   DifficultyData.SpeedPirateShips);

    if (navigation)
        navigation->Build();
    else
        engine::Log::Error(
            "[LevelGenerator.Init] No navigation surface in the scene; the pirates have no ground");

    // Set before the signal goes out, so that a listener finds the level complete and marked as
    // ready.
    m_isInitialized = true;
    SignalIsInited.Raise();
}

void LevelGenerator::Restart()
{
    // Stops ForceLateUpdate from streaming until Init has run to its end again.
    m_isInitialized = false;
    engine::Scene& scene = GetScene();
    // This list holds the pickups and the streamed scenery. Missiles and pirates are kept only in
    // their own lists, so these loops do not destroy an object twice.
    for (engine::GameObject* object : m_allGeneratedObjects)
        scene.Destroy(*object);
    for (MissileControllerV2* missile : m_allMissiles)
        scene.Destroy(missile->Object());
    for (SimpleAgentScript* pirate : m_allPirates)
        scene.Destroy(pirate->Object());

    // m_allCollectible and the pools in m_allVisibleObj point at objects destroyed above, so
    // clearing them is enough. m_templateTypes is left alone, which spares the next level from
    // probing the same templates again.
    m_allGeneratedObjects.clear();
    m_objToManageVisiblePos.clear();
    m_objToManageVisibleType.clear();
    m_allCollectible.clear();
    m_allMissiles.clear();
    m_allPirates.clear();
    m_invalidPosition.clear();
    m_allVisibleObj.clear();
    m_visibleObjectIndex.clear();
    m_loggedMissingKinds.clear();
}

engine::Transform* LevelGenerator::SpaceShip()
{
    // Asked for again on each call until the session has a ship, then kept; null until that time.
    if (!m_spaceShip && GameSession::Current().SpaceShip)
        m_spaceShip = &GameSession::Current().SpaceShip->GetTransform();
    return m_spaceShip;
}

void LevelGenerator::ForceUpdate()
{
    // Nothing to do each frame: the scenery moves in the late pass.
}

void LevelGenerator::ForceLateUpdate()
{
    engine::Transform* ship = SpaceShip();
    if (!m_isInitialized || !ship)
        return;
    const glm::vec3 position = ship->Position();
    const int count = static_cast<int>(m_objToManageVisiblePos.size());
    for (int i = 0; i < count; ++i)
    {
        // A slot stays listed as shown until its object is taken for another slot. The ship merely
        // flying away from it hides nothing.
        if (std::find(m_visibleObjectIndex.begin(), m_visibleObjectIndex.end(), i) !=
            m_visibleObjectIndex.end())
            continue;
        if (glm::distance(m_objToManageVisiblePos[static_cast<std::size_t>(i)], position) <
            M_MAX_DIST_TO_APPEAR)
            _positionIndex(i);
    }
}

void LevelGenerator::_positionIndex(int index)
{
    const LevelObjectTypeEnum type = m_objToManageVisibleType[static_cast<std::size_t>(index)];
    engine::GameObject* object = nullptr;
    const auto pool = m_allVisibleObj.find(type);
    if (pool != m_allVisibleObj.end())
    {
        // Moving a far object comes before creating one, so a pool grows only when every object in
        // it is still too near the ship to be taken. The ship is not null here, as ForceLateUpdate
        // has checked it.
        object = _getReusableObject(pool->second, SpaceShip()->Position());
        if (!object)
        {
            object = _createObjectOfType(type);
            if (object)
                pool->second.push_back(object);
        }
        else
        {
            // It leaves the slot it stood on, which may be shown again later.
            const glm::vec3 from = object->GetTransform().Position();
            // The slot is recognised by exact equality with the object's position, so streamed
            // scenery has to stay where SetPosition put it. Without a match no slot is released.
            const auto slot = std::find(m_objToManageVisiblePos.begin(), m_objToManageVisiblePos.end(), from);
            if (slot != m_objToManageVisiblePos.end())
                std::erase(m_visibleObjectIndex, static_cast<int>(slot - m_objToManageVisiblePos.begin()));
        }
    }
    else
    {
        object = _createObjectOfType(type);
        if (object)
            m_allVisibleObj.emplace(type, std::vector<engine::GameObject*>{object});
    }
    if (!object)
    {
        // Logged once per kind and level: the slot stays hidden and play goes on.
        if (std::find(m_loggedMissingKinds.begin(), m_loggedMissingKinds.end(), type) ==
            m_loggedMissingKinds.end())
        {
            engine::Log::Error(std::string("Impossible to create/get the gameobject type:") +
                               LevelObjectTypeEnumExtension::ToString(type));
            m_loggedMissingKinds.push_back(type);
        }
        return;
    }
    // A new object was created at the origin and a reused one still stands on its old slot; both
    // reach their place here.
    object->GetTransform().SetPosition(m_objToManageVisiblePos[static_cast<std::size_t>(index)]);
    m_visibleObjectIndex.push_back(index);
    engine::Log::Info(std::string("[LevelGenerator] Streamed a ") +
                      LevelObjectTypeEnumExtension::ToString(type) + " to slot " + std::to_string(index));
}

engine::GameObject* LevelGenerator::_getReusableObject(const std::vector<engine::GameObject*>& pool,
                                                       glm::vec3 ship) const
{
    // Takes the first object far enough away, not the farthest one.
    for (engine::GameObject* object : pool)
        if (glm::distance(object->GetTransform().Position(), ship) > M_MIN_DIST_TO_DISAPPEAR)
            return object;
    return nullptr;
}

engine::GameObject* LevelGenerator::_createObjectOfType(LevelObjectTypeEnum type)
{
    const bool blackHole = type == LevelObjectTypeEnum::BLACKHOLE_1;
    // Relies on the enum keeping the planet and rock kinds together from PLANET_1 to ROCK_4. A
    // kind outside that range, other than BLACKHOLE_1, gets no object and its slot stays hidden.
    const bool planet = type >= LevelObjectTypeEnum::PLANET_1 && type <= LevelObjectTypeEnum::ROCK_4;
    if (!blackHole && !planet)
        return nullptr;
    const engine::Template* blueprint =
        _getTemplateOfType(blackHole ? BlackHoleTemplate : PlanetTemplate, type);
    if (!blueprint)
        return nullptr;
    engine::GameObject& object =
        GetScene().Instantiate(*blueprint, blackHole ? BlackHoleParent : PlanetsParent, glm::vec3(0.0f));
    // Listed here so that Restart destroys it; the pools do not do that.
    m_allGeneratedObjects.push_back(&object);
    return &object;
}

const engine::Template*
LevelGenerator::_getTemplateOfType(const std::vector<const engine::Template*>& templates,
                                   LevelObjectTypeEnum type)
{
    // A slot remembers only a kind, so when two templates share one, the first in the list is used
    // for both.
    for (const engine::Template* blueprint : templates)
        if (blueprint && _templateType(*blueprint) == type)
            return blueprint;
    return nullptr;
}

void LevelGenerator::_createItems(int numToInstantiate,
                                  const std::vector<const engine::Template*>& listTemplates,
                                  engine::Transform* itemParent, bool addToInvisibleList)
{
    for (int item = 0; item < numToInstantiate; ++item)
    {
        glm::vec3 point;
        bool found = false;
        for (int tries = 0;; ++tries)
        {
            point = _randomPlacement();
            // The draw after the last allowed attempt is made and thrown away.
            if (tries >= M_MAX_TRIES)
                break;
            if (!_isTooClose(point, m_invalidPosition, m_invalidPosition.size(), M_MIN_DIST_BETWEEN_PICKUPS))
            {
                found = true;
                break;
            }
        }
        // A crowded field: this item and the rest of the call are left out.
        if (!found)
            return;

        // The point is reserved before a template is picked, so an empty list or a null entry
        // still uses up a place and a turn of the count.
        m_invalidPosition.push_back(point);
        const engine::Template* blueprint =
            listTemplates.empty()
                ? nullptr
                : listTemplates[engine::Random::Range(0, static_cast<int>(listTemplates.size()))];
        if (!blueprint)
            continue;
        if (addToInvisibleList)
        {
            // An item of a known kind becomes a slot to be streamed later. One without a kind
            // falls through and is created now, even when addToInvisibleList is set.
            if (const std::optional<LevelObjectTypeEnum> type = _templateType(*blueprint))
            {
                m_objToManageVisiblePos.push_back(point);
                m_objToManageVisibleType.push_back(*type);
                continue;
            }
        }
        engine::GameObject& object = GetScene().Instantiate(*blueprint, itemParent, point);
        object.SetActive(false);
        m_allGeneratedObjects.push_back(&object);
        if (Collectible* collectible = object.GetComponent<Collectible>())
            m_allCollectible.push_back(collectible);
    }
}

void LevelGenerator::_createItems(int numPlanets, int numBlackHole)
{
    // One loop serves both, planets first: with 10 planets and 2 black holes, k from 0 to 9 places
    // planets, 10 and 11 black holes. If the field fills up early, the black holes are thus the
    // first to be missing.
    const int total = numPlanets + numBlackHole;
    // The zone is centred on the origin; its low edges belong to it, its high edges do not.
    const float xMin = -M_MAP_START_DMZ_X / 2.0f, yMin = -M_MAP_START_DMZ_Y / 2.0f;
    const float xMax = xMin + M_MAP_START_DMZ_X, yMax = yMin + M_MAP_START_DMZ_Y;
    for (int k = 0; k < total; ++k)
    {
        // The search below appends the start zone points it rejects. Testing only against the
        // earlier ones keeps them from blocking further tries for this same item.
        const std::size_t reservedBefore = m_invalidPosition.size();
        glm::vec3 point;
        bool found = false;
        for (int tries = 0;; ++tries)
        {
            point = _randomPlacement();
            if (tries >= M_MAX_TRIES)
                break;
            const bool tooClose =
                _isTooClose(point, m_invalidPosition, reservedBefore, M_MIN_DIST_BETWEEN_ITEMS);
            // A point in the start zone stays reserved: the later items keep away from it too.
            const bool inStartZone = point.x >= xMin && point.x < xMax && point.y >= yMin && point.y < yMax;
            if (inStartZone)
                m_invalidPosition.push_back(point);
            if (!tooClose && !inStartZone)
            {
                found = true;
                break;
            }
        }
        // Reserved points are only added during a level, so the field gets no emptier: the
        // remaining items are given up as well.
        if (!found)
            return;

        m_invalidPosition.push_back(point);
        const std::vector<const engine::Template*>& templates =
            k < numPlanets ? PlanetTemplate : BlackHoleTemplate;
        if (templates.empty())
            continue;
        const engine::Template* blueprint =
            templates[engine::Random::Range(0, static_cast<int>(templates.size()))];
        if (!blueprint)
            continue;
        // Only the slot is recorded; its object comes when the ship gets near. A template without
        // a kind leaves nothing but its reserved point.
        if (const std::optional<LevelObjectTypeEnum> type = _templateType(*blueprint))
        {
            m_objToManageVisiblePos.push_back(point);
            m_objToManageVisibleType.push_back(*type);
        }
    }
}

void LevelGenerator::_createMissiles(int numMissile1, int numMissile2, int numMissile3,
                                     const std::vector<const engine::Template*>& listTemplates,
                                     engine::Transform* itemParent, MinMaxPair speedMissiles)
{
    const int total = numMissile1 + numMissile2 + numMissile3;
    for (int k = 0; k < total; ++k)
    {
        // The level is also the template's index. With counts of 3, 2 and 1, k from 0 to 2 gives
        // 0, then 3 and 4 give 1, and 5 gives 2.
        const std::size_t level = k < numMissile1 ? 0 : k < numMissile1 + numMissile2 ? 1 : 2;
        if (level >= listTemplates.size() || !listTemplates[level])
        {
            engine::Log::Error("[LevelGenerator._createMissiles] No missile template for level " +
                               std::to_string(level + 1) +
                               "; the level's missiles of that level are left out");
            return;
        }
        engine::GameObject& object = GetScene().Instantiate(*listTemplates[level], itemParent);
        // Restart finds missiles only through m_allMissiles, so an instance without the component
        // is destroyed on the spot rather than left behind unlisted.
        if (MissileControllerV2* missile = object.GetComponent<MissileControllerV2>())
        {
            // The speed is drawn per missile, so missiles of one level can differ within the
            // range.
            missile->PreInit(static_cast<float>(speedMissiles.RandomValue()));
            object.SetActive(false);
            m_allMissiles.push_back(missile);
        }
        else
            GetScene().Destroy(object);
    }
}

void LevelGenerator::_createPirates(int numPirates, const std::vector<const engine::Template*>& listTemplates,
                                    engine::Transform* itemParent, MinMaxPair speedPirate)
{
    if (numPirates <= 0 || listTemplates.empty())
        return;
    for (int i = 0; i < numPirates; ++i)
    {
        // Any template may come up for any pirate, unlike the missiles, whose template follows
        // from their level.
        const engine::Template* blueprint =
            listTemplates[engine::Random::Range(0, static_cast<int>(listTemplates.size()))];
        if (!blueprint)
            continue;
        engine::GameObject& object = GetScene().Instantiate(*blueprint, itemParent);
        // As with the missiles, an instance lacking the component is destroyed at once, since
        // m_allPirates could not hold it for Restart.
        if (SimpleAgentScript* pirate = object.GetComponent<SimpleAgentScript>())
        {
            pirate->PreInit(static_cast<float>(speedPirate.RandomValue()));
            object.SetActive(false);
            m_allPirates.push_back(pirate);
        }
        else
            GetScene().Destroy(object);
    }
}

float LevelGenerator::_playableScale(float scale, float halfShot, int mapSize) const
{
    // The smallest whole scale whose field reaches far enough past MAP_EDGE on every side
    // that boxes have room away from the start: a level without one could never be won.
    const float reach = MAP_EDGE + 2.0f * M_MIN_DIST_BETWEEN_PICKUPS;
    // If MAP_EDGE were 10, the pickup distance 4 and halfShot 5, reach would be 18 and 18 / 5 =
    // 3.6 would round up to 4, a half width of 20. A halfShot of 0 skips the division and gives 1.
    const float smallest = halfShot > 0.0f ? std::ceil(reach / halfShot) : 1.0f;
    if (scale >= smallest)
        return scale;
    engine::Log::Warning("[LevelGenerator.Init] 'Map' " + std::to_string(mapSize) + " makes a field of " +
                         std::to_string(static_cast<int>(2.0f * halfShot * scale)) +
                         " units, too small for boxes inside its edge of " +
                         std::to_string(static_cast<int>(MAP_EDGE)) +
                         "; the level has the smallest field that holds them, " +
                         std::to_string(static_cast<int>(2.0f * halfShot * smallest)) + " units");
    return smallest;
}

glm::vec3 LevelGenerator::_randomPlacement() const
{
    // The bounds are symmetric about the origin, so the maximum alone gives both ends: with max.x
    // at 35 and an edge of 10, x lies between -25 and 25. For a positive PlayOrthographicSize,
    // _playableScale has made sure that max exceeds MAP_EDGE, so the ranges are not reversed.
    const glm::vec3 max = GameSession::Current().LevelBounds.Max();
    const float x = engine::Random::Range(MAP_EDGE - max.x, max.x - MAP_EDGE);
    const float y = engine::Random::Range(MAP_EDGE - max.y, max.y - MAP_EDGE);
    return glm::vec3(x, y, 0.0f);
}

std::optional<LevelObjectTypeEnum> LevelGenerator::_templateType(const engine::Template& blueprint)
{
    // Reading the kind takes an instance, so each template is probed once and the answer kept
    // under its address, an empty one included.
    const auto cached = m_templateTypes.find(&blueprint);
    if (cached != m_templateTypes.end())
        return cached->second;
    // Built under an inactive holder, the copy never wakes: no physics, no hooks.
    engine::Scene& scene = GetScene();
    engine::GameObject& holder = scene.CreateObject("TemplateProbe");
    // Has to happen before the probe is created under the holder, or the copy would wake up in the
    // running scene.
    holder.SetActive(false);
    engine::GameObject& probe = scene.Instantiate(blueprint, &holder.GetTransform());
    std::optional<LevelObjectTypeEnum> type;
    if (const LevelObjectDisplayer* displayer = probe.GetComponent<LevelObjectDisplayer>())
        type = displayer->Type;
    // The probe goes with its parent. The kind was copied out beforehand, so nothing refers to the
    // copy any more.
    scene.Destroy(holder);
    m_templateTypes.emplace(&blueprint, type);
    return type;
}

engine::NavigationSurface* LevelGenerator::_surface() const
{
    // A surface set on this object wins over the scene's. The result can be null, which Init
    // checks before each use.
    return Surface ? Surface : GetScene().Service<engine::NavigationSurface>();
}

} // namespace game
