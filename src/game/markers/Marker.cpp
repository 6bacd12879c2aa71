#include "game/markers/Marker.h"

#include "game/core/GameState.h"
#include "game/session/GameSession.h"

#include "game/pickups/Collectible.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace game
{

namespace
{

constexpr float M_RAD_TO_DEG = 57.29578f;
const glm::vec3 M_AXIS_Z{0.0f, 0.0f, 1.0f};
constexpr float M_GROWTH_STEPS = 8.0f; // sizes a marker takes on its way to full size

glm::quat _rotationZ(float degrees)
{
    return glm::angleAxis(glm::radians(degrees), M_AXIS_Z);
}

} // namespace

void Marker::SetObjects(engine::Transform* followObject, engine::Transform* spaceShip,
                        LevelObjectTypeEnum type)
{
    m_followObject = followObject;
    m_spaceShipObject = spaceShip;
    m_mainCamera = engine::Camera::Main();
    if (!m_mainCamera)
        engine::Log::Warning("[Marker.SetObjects] No main camera in the scene: the marker is not placed");
    _setIcon(type);
    Object().SetActive(true);
    m_isActivated = true;
}

void Marker::Deactive()
{
    m_followObject = nullptr;
    // A free marker keeps a zero size, so that when it is attached again it stays
    // invisible until its first placement instead of flashing where it was last.
    GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
    Object().SetActive(false);
    m_isActivated = false;
}

void Marker::ForceUpdate()
{
    if (!m_followObject)
        return;
    if (Session().Level().State == GameState::GAMEOVER)
    {
        Deactive();
        return;
    }
    _place();
}

bool Marker::IsCollected(const Collectible* collectible) const
{
    return m_followObject && collectible && m_followObject == &collectible->GetTransform();
}

void Marker::_setIcon(LevelObjectTypeEnum type)
{
    struct Look
    {
        const std::string* Art;
        const glm::vec4* Color;
    };
    Look look{};
    switch (type)
    {
    case LevelObjectTypeEnum::MISSILE:
        look = {&SpriteMarkerMissile, &ColorMarkerMissile};
        break;
    case LevelObjectTypeEnum::COLLECTIBLE:
        look = {&SpriteMarkerCollectable, &ColorMarkerCollectable};
        break;
    case LevelObjectTypeEnum::TOUR_CONTROL:
        look = {&SpriteMarkerTourControl, &ColorMarkerTourControl};
        break;
    case LevelObjectTypeEnum::BOOSTER_SHIELD:
        look = {&SpriteBoosterShield, &ColorBoosterShield};
        break;
    case LevelObjectTypeEnum::BOOSTER_SPEED_UP:
        look = {&SpriteBoosterSpeedUp, &ColorBoosterSpeedUp};
        break;
    case LevelObjectTypeEnum::BOOSTER_IEM:
        look = {&SpriteBoosterIEM, &ColorBoosterIEM};
        break;
    case LevelObjectTypeEnum::PIRATE:
        look = {&SpritePirate, &ColorPirate};
        break;
    default:
        return; // scenery kinds have no icon of their own
    }
    if (ImgMarker)
        ImgMarker->ArtPath = *look.Art;
    if (ImgFrame)
        ImgFrame->Color = *look.Color;
}

void Marker::_place()
{
    if (!m_mainCamera || !m_spaceShipObject)
        return;
    engine::Transform& transform = GetTransform();
    const glm::vec3 target = m_followObject->Position();
    const glm::vec3 ship = m_spaceShipObject->Position();

    // Where the target is on the overlay, kept in by a quarter of the nominal size from
    // each edge and clear of the header at the top.
    const float halfSize = m_size * 0.5f;
    const float inset = halfSize * 0.5f;
    const glm::vec2 viewport = m_mainCamera->ScreenToViewport(m_mainCamera->WorldToScreen(target));
    const float width = engine::RectTransform::REFERENCE_WIDTH;
    const float height = engine::RectTransform::REFERENCE_HEIGHT;
    const glm::vec2 projected{viewport.x * width, (1.0f - viewport.y) * height};
    const glm::vec2 pinned{std::clamp(projected.x, inset, width - inset),
                           std::clamp(projected.y, inset, height - (inset + M_TOP_UI_BORDER))};
    transform.SetLocalPosition({pinned.x, pinned.y, transform.LocalPosition().z});

    // The frame points from the ship to the target; the icon turns back by the rotation's
    // z component read as degrees, which keeps it within a degree of upright.
    const glm::vec3 direction = target - ship;
    transform.SetRotation(_rotationZ(std::atan2(direction.y, direction.x) * M_RAD_TO_DEG));
    if (ImgMarker)
        ImgMarker->GetTransform().SetRotation(_rotationZ(-transform.Rotation().z));

    // The marker grows as the target leaves the screen: nothing while the player can see
    // the target inside the marker's border, full size once it lies the nominal size
    // beyond it. The portrait view is narrow: a target just off the side of the screen is
    // still close to the ship, and that is where the player needs its marker.
    // It grows by whole steps, so that its pictures come in a few sizes, each drawn once
    // and then copied.
    const float growth = std::clamp(glm::distance(projected, pinned) / m_size, 0.0f, 1.0f);
    const float scale = std::ceil(growth * M_GROWTH_STEPS) / M_GROWTH_STEPS;
    transform.SetLocalScale({scale, scale, 1.0f});
}

} // namespace game
