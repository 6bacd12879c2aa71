// Builds the playfield of a level around the origin, where the ship starts: sizes the
// field from the level's difficulty, resizes and rebuilds the pirates' navigation surface,
// places the pickups, records the planet, rock and black hole slots that the scenery
// streaming fills near the ship, and makes the level's dormant missiles and pirates.
// Owns the shared lists of pickups, missiles and pirates that the gameplay managers hold
// by reference for the life of the generator.
#pragma once

#include "game/session/SessionComponent.h"

#include "engine/core/Signal.h"
#include "game/core/Bounds.h"
#include "game/core/DifficultyData.h"
#include "game/core/LevelObjectTypeEnum.h"
#include "game/core/MinMaxPair.h"
#include "game/opponents/ThreatField.h"

#include <glm/glm.hpp>

#include <map>
#include <optional>
#include <vector>

namespace engine
{
class GameObject;
class NavigationSurface;
class Template;
class Transform;
} // namespace engine

namespace game
{

class Collectible;
class MissileControllerV2;
class SimpleAgentScript;

class LevelGenerator : public SessionComponent
{
public:
    // The playfield rectangle in the x/y plane, centred on the origin; set by every Init in
    // the session's LevelBounds, which the game's code reads (this name forwards to the
    // newest session, for tests and tools).
    static const Bounds& BOUNDS();
    // Margin inside BOUNDS that placed items keep free on every side, world units.
    static constexpr float MAP_EDGE = FIELD_MARGIN;

    // Removes the previous field and builds a new one for this difficulty record, then
    // raises SignalIsInited before returning. A field too small to hold items is logged
    // once and built without them.
    void Init(game::DifficultyData difficultyData);
    // Destroys the previous field's objects and empties every list in place (holders of
    // the shared lists see them empty).
    void Restart();

    // Per-frame hook, called by the game controller while playing.
    void ForceUpdate();
    // Scenery streaming pass, called by the game controller once per late frame while
    // playing.
    void ForceLateUpdate();

    // The player's ship transform, cached on first read from the game controller.
    engine::Transform* SpaceShip();
    // What the missiles' and pirates' managers need of this field: its lists, launch
    // ranges, obstacle slots and surface, valid for the life of the generator.
    ThreatField Threats();
    // The level's pickups, pirates and missiles: the same list objects for the life of the
    // generator, refilled by every Init.
    std::vector<Collectible*>& AllCollectible() { return m_allCollectible; }
    std::vector<SimpleAgentScript*>& AllPirates() { return m_allPirates; }
    std::vector<MissileControllerV2*>& AllMissiles() { return m_allMissiles; }

    // Read access for the streaming and tests: the recorded slots (parallel lists of
    // position and kind), whether the field is built.
    const std::vector<glm::vec3>& ObjToManageVisiblePos() const { return m_objToManageVisiblePos; }
    const std::vector<LevelObjectTypeEnum>& ObjToManageVisibleType() const
    {
        return m_objToManageVisibleType;
    }
    bool IsInitialized() const { return m_isInitialized; }

    // Raised at the end of Init, once the field is complete.
    engine::Signal<LevelGenerator> SignalIsInited;

    // Scene settings.
    MinMaxPair SurfaceSize;        // base scale of the navigation surface
    MinMaxPair NumPlanets;         // base number of planet and rock slots, scaled by the map size
    MinMaxPair NumBlackHole;       // number of black hole slots
    MinMaxPair NumCollectibles;    // pickup objects created per level
    MinMaxPair MinMissilePosition; // offset range from the ship for missiles and pirates to appear at
    MinMaxPair MaxMissilePosition; // second offset range, same users
    std::vector<const engine::Template*> CollectibleTemplate; // each carries a Collectible
    // Each planet, rock and black hole template carries a LevelObjectDisplayer with its kind.
    std::vector<const engine::Template*> PlanetTemplate;
    std::vector<const engine::Template*> BlackHoleTemplate;
    std::vector<const engine::Template*> MissileTemplate; // three: missile levels 1, 2, 3
    std::vector<const engine::Template*> EnemyTemplate;   // each carries a SimpleAgentScript
    // The pirates' walkable ground; the scene's navigation surface when left unset. One unit
    // of surface scale is PlayOrthographicSize units wide and high, so a surface of scale s
    // covers BOUNDS exactly.
    engine::NavigationSurface* Surface = nullptr;
    engine::Transform* PlanetsParent = nullptr;
    engine::Transform* BlackHoleParent = nullptr;
    engine::Transform* CollectiblesParent = nullptr;
    // Half the view height of the camera in play, world units. The field is sized from it
    // rather than from the live camera, which may still be zooming in from a menu shot when
    // a level starts.
    float PlayOrthographicSize = 20.0f;

    game::DifficultyData DifficultyData; // copy of the current level's record

private:
    static constexpr int M_MAX_TRIES = 50;                  // attempts per item before placement gives up
    static constexpr float M_MAP_START_DMZ_X = 30.0f;       // width of the start zone around the origin
    static constexpr float M_MAP_START_DMZ_Y = 40.0f;       // height of the start zone
    static constexpr float M_MIN_DIST_TO_DISAPPEAR = 40.0f; // a streamed object farther than this may move on
    static constexpr float M_MAX_DIST_TO_APPEAR = 35.0f;    // a slot closer than this to the ship is shown
    static constexpr float M_MIN_DIST_BETWEEN_ITEMS = 15.0f;   // planets and black holes from reserved points
    static constexpr float M_MIN_DIST_BETWEEN_PICKUPS = 10.0f; // pickups from reserved points

    void _createItems(int numToInstantiate, const std::vector<const engine::Template*>& listTemplates,
                      engine::Transform* itemParent, bool addToInvisibleList);
    void _createItems(int numPlanets, int numBlackHole);
    void _createMissiles(int numMissile1, int numMissile2, int numMissile3,
                         const std::vector<const engine::Template*>& listTemplates,
                         engine::Transform* itemParent, MinMaxPair speedMissiles);
    void _createPirates(int numPirates, const std::vector<const engine::Template*>& listTemplates,
                        engine::Transform* itemParent, MinMaxPair speedPirate);
    // The field's scale (in play shots of 2 * halfShot units), raised with one log line
    // to the smallest that leaves boxes room inside MAP_EDGE when mapSize makes it smaller.
    float _playableScale(float scale, float halfShot, int mapSize) const;
    // A point drawn in BOUNDS shrunk by MAP_EDGE: x, then y.
    glm::vec3 _randomPlacement() const;
    // The kind a template's LevelObjectDisplayer tags it with; none without one.
    std::optional<LevelObjectTypeEnum> _templateType(const engine::Template& blueprint);
    engine::NavigationSurface* _surface() const;
    // Scenery streaming: shows slot index from the pool of its kind (or a new object).
    void _positionIndex(int index);
    // The first object of the pool farther than M_MIN_DIST_TO_DISAPPEAR from the ship.
    engine::GameObject* _getReusableObject(const std::vector<engine::GameObject*>& pool,
                                           glm::vec3 ship) const;
    // A new object of this kind under its container; null when no template has the kind.
    engine::GameObject* _createObjectOfType(LevelObjectTypeEnum type);
    // The first template of the list whose LevelObjectDisplayer has this kind.
    const engine::Template* _getTemplateOfType(const std::vector<const engine::Template*>& templates,
                                               LevelObjectTypeEnum type);

    std::vector<engine::GameObject*>
        m_allGeneratedObjects;                      // pickups and streamed scenery; destroyed on restart
    std::vector<glm::vec3> m_objToManageVisiblePos; // streamed slots: positions
    std::vector<LevelObjectTypeEnum> m_objToManageVisibleType; // streamed slots: kinds
    std::vector<Collectible*> m_allCollectible;
    std::vector<SimpleAgentScript*> m_allPirates;
    std::vector<MissileControllerV2*> m_allMissiles;
    std::vector<glm::vec3> m_invalidPosition; // reserved points new items keep away from
    std::map<LevelObjectTypeEnum, std::vector<engine::GameObject*>>
        m_allVisibleObj;                                   // streaming pools by kind
    std::vector<int> m_visibleObjectIndex;                 // slots currently shown
    std::vector<LevelObjectTypeEnum> m_loggedMissingKinds; // kinds without a template, logged this level
    bool m_isInitialized = false;
    engine::Transform* m_spaceShip = nullptr;
    // Kind of each planet and black hole template (none without a LevelObjectDisplayer),
    // read once per template by building it out of play.
    std::map<const engine::Template*, std::optional<LevelObjectTypeEnum>> m_templateTypes;
};

} // namespace game
