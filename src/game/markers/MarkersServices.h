// The screen-edge markers that point from the player's ship to boxes, boosters, the
// control tower and nearby threats. Keeps a pool of markers made from one template under
// its own object (free ones are reused, the pool only grows until Clear) and the control
// tower's one marker beside it. Driven by the game controller.
#pragma once

#include "game/core/LevelObjectTypeEnum.h"

#include "engine/core/Component.h"

#include <vector>

namespace engine
{
class Template;
class Transform;
} // namespace engine

namespace game
{

class Collectible;
class LevelGenerator;
class Marker;

class MarkersServices : public engine::Component
{
public:
    // World distance from the ship at or within which a missile or pirate gets a marker.
    static constexpr float M_MIN_DIST_TO_SHOW = 50.0f;

    const engine::Template* Template = nullptr; // one marker, its root carrying a Marker; scene setting

    // Level start: keeps the generator whose missiles and pirates get markers.
    void Init(LevelGenerator* levelGenerator);
    // Each frame while playing: places every attached marker, the pool's in order, then the
    // tower's.
    void ForceUpdate();
    // Each late frame while playing: gives a marker to every missile and pirate that is
    // alive, has none yet and is within M_MIN_DIST_TO_SHOW of the ship, and takes back the
    // marker of every one that has blown up since.
    void ForceLateUpdate();
    // Takes a free marker (making one when all are in use) and, when active is true,
    // attaches it to target (a new box or booster) with that kind's icon.
    void UpdateMarker(bool active, engine::Transform* target, engine::Transform* spaceShip,
                      LevelObjectTypeEnum type);
    // Makes the control tower's marker on first use, then attaches it to tourControl when
    // active is true or detaches it otherwise.
    void UpdateTourControlMarker(bool active, engine::Transform* tourControl, engine::Transform* spaceShip);
    // Detaches the first pooled marker that follows this pickup; nothing without one.
    void DeactiveMarker(Collectible* collectible);
    // Destroys every marker and forgets them (back to the home or login screen).
    void Clear();

    // Read access for tests: the pool in order, the tower's marker (null before first use).
    const std::vector<Marker*>& ListMarker() const { return m_listMarker; }
    Marker* TourControlMarker() const { return m_tourControlMarker; }

private:
    // The first free pooled marker, or a new one added to the pool; null without a usable
    // template.
    Marker* _getMarker();
    // A new free marker from the template under this object; null without a usable template.
    Marker* _createMarker();
    // Detaches the pooled marker that follows target; nothing without one.
    void _deactiveMarkerOf(const engine::Transform& target);
    template <typename Threat>
    void _showThreats(std::vector<Threat*>& threats, engine::Transform& spaceShip, LevelObjectTypeEnum type);

    std::vector<Marker*> m_listMarker;
    LevelGenerator* m_levelGenerator = nullptr;
    Marker* m_tourControlMarker = nullptr;
    bool m_hasReportedTemplate = false; // a missing or wrong template is logged once
};

} // namespace game
