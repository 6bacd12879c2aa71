// One screen-edge marker on the UI overlay: it follows a target (a box, a booster, the
// control tower, a missile or a pirate), sits at the target's place on screen pinned
// inside the screen border, turns its frame along the line from the player's ship to the
// target while its icon stays upright, and grows from nothing to full size as the target
// leaves the screen. Made and handed out by MarkersServices; free while it has no target.
// Positions are in overlay units: the 1080×1920 reference screen, y up.
#pragma once

#include "game/session/SessionComponent.h"

#include "game/core/LevelObjectTypeEnum.h"

#include <glm/glm.hpp>

#include <string>

namespace engine
{
class Camera;
class Transform;
class UiImage;
} // namespace engine

namespace game
{

class Collectible;

class Marker : public SessionComponent
{
public:
    // Attaches the marker to followObject (also when it already follows another target):
    // keeps the target, the player's ship and the main camera, shows the icon and frame
    // colour of type (any other kind keeps the current ones) and shows the marker. The
    // target must stay alive until the marker is detached or destroyed.
    void SetObjects(engine::Transform* followObject, engine::Transform* spaceShip, LevelObjectTypeEnum type);
    // Detaches: forgets the target and hides the marker.
    void Deactive();
    // Each frame while playing: places the attached marker; a free marker does nothing and
    // an attached one detaches once the level is over.
    void ForceUpdate();
    // Whether this marker follows that pickup.
    bool IsCollected(const Collectible* collectible) const;

    // True while attached to a target.
    bool IsActivated() const { return m_isActivated; }
    // The target followed, null while free.
    engine::Transform* FollowObject() const { return m_followObject; }

    // Scene settings.
    engine::UiImage* ImgMarker = nullptr; // the icon, a child drawn over the frame
    engine::UiImage* ImgFrame = nullptr;  // the frame that points, tinted by the kind of target
    // Icon art by kind of target.
    std::string SpriteMarkerMissile;
    std::string SpriteMarkerCollectable;
    std::string SpriteMarkerTourControl;
    std::string SpriteBoosterShield;
    std::string SpriteBoosterSpeedUp;
    std::string SpriteBoosterIEM;
    std::string SpritePirate;
    // Frame colour by kind of target, RGBA 0..1.
    glm::vec4 ColorMarkerMissile{1.0f};
    glm::vec4 ColorMarkerCollectable{1.0f};
    glm::vec4 ColorMarkerTourControl{1.0f};
    glm::vec4 ColorBoosterShield{1.0f};
    glm::vec4 ColorBoosterSpeedUp{1.0f};
    glm::vec4 ColorBoosterIEM{1.0f};
    glm::vec4 ColorPirate{1.0f};

private:
    // Overlay units kept free at the top edge: the in-game HUD strip's height, so that a
    // marker pinned at the top sits just under it.
    static constexpr float M_TOP_UI_BORDER = 220.0f;

    void _setIcon(LevelObjectTypeEnum type);
    void _place();

    engine::Transform* m_followObject = nullptr;
    engine::Transform* m_spaceShipObject = nullptr;
    engine::Camera* m_mainCamera = nullptr;
    float m_size = 250.0f; // nominal size, overlay units: sets the border and how fast the marker grows
    bool m_isActivated = false;
};

} // namespace game
