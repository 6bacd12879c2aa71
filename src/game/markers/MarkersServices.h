// The screen-edge markers that point from the player's ship to boxes, boosters, the
// control tower and nearby threats. Driven by the game controller. Today it keeps the
// level generator and answers every call without showing a marker; the markers
// themselves come later.
#pragma once

#include "game/core/LevelObjectTypeEnum.h"

#include "engine/core/Component.h"

namespace engine
{
class Template;
class Transform;
} // namespace engine

namespace game
{

class Collectible;
class LevelGenerator;

class MarkersServices : public engine::Component
{
public:
    // World distance from the ship at or within which a missile or pirate gets a marker.
    static constexpr float M_MIN_DIST_TO_SHOW = 50.0f;

    const engine::Template* Template = nullptr; // one marker; scene setting

    // Level start: keeps the generator whose missiles and pirates get markers.
    void Init(LevelGenerator* levelGenerator);
    // Each frame while playing: places every attached marker.
    void ForceUpdate();
    // Each late frame while playing: hands markers out to threats that came near.
    void ForceLateUpdate();
    // Attaches a free marker to target (a new box or booster) when active is true.
    void UpdateMarker(bool active, engine::Transform* target, engine::Transform* spaceShip,
                      LevelObjectTypeEnum type);
    // Attaches the control tower's marker when active is true, detaches it otherwise.
    void UpdateTourControlMarker(bool active, engine::Transform* tourControl, engine::Transform* spaceShip);
    // Detaches the marker that follows this pickup, if any.
    void DeactiveMarker(Collectible* collectible);
    // Destroys every marker (back to the home or login screen).
    void Clear();

    LevelGenerator* Generator() const { return m_levelGenerator; }

private:
    LevelGenerator* m_levelGenerator = nullptr;
};

} // namespace game
