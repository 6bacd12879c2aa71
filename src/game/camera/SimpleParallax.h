// A background that shifts with the ship's place in the map: centred when the ship is at
// the map's centre, offset by MaxPos when it is at the map's far corner (and by −MaxPos at
// the near one). Placed in its parent's space, usually the camera's. Acts every frame of play.
#pragma once

#include "game/session/SessionComponent.h"

#include <glm/glm.hpp>

namespace engine
{
class Transform;
}

namespace game
{

class SimpleParallax : public SessionComponent
{
public:
    void Update() override;

    // Scene settings.
    glm::vec2 MaxPos{0.0f};            // the offset, world units, with the ship at the map's far corner
    engine::Transform* Ship = nullptr; // the ship whose place shifts the layer; none: it stays put

private:
    static constexpr float M_DEPTH = 5.0f; // its local z
};

} // namespace game
