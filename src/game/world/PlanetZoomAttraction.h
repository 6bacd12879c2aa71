// A planet's zone: while the ship's body is inside it the camera closes in and the game
// slows down (see PullZone).
#pragma once

#include "game/session/SessionComponent.h"

namespace game
{

class PlanetZoomAttraction : public SessionComponent
{
public:
    void OnTriggerEnter(engine::GameObject& other) override;
    void OnTriggerExit(engine::GameObject& other) override;
};

} // namespace game
