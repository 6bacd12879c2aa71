#include "game/world/PlanetZoomAttraction.h"

#include "game/camera/SimpleSlowSystem.h"
#include "game/session/GameSession.h"

#include "engine/core/GameObject.h"

#include <string>

namespace game
{
namespace
{

void _setInside(const engine::GameObject& other, bool inside)
{
    if (other.Name().find("Main") == std::string::npos)
        return;
    GameSession::Current().ActiveZoom = inside;
    if (SimpleSlowSystem* slow = SimpleSlowSystem::Instance())
        slow->SetSpeed(inside ? SimpleSlowSystem::LOWER_SPEED : SimpleSlowSystem::DEFAULT_SPEED);
}

} // namespace

void PlanetZoomAttraction::OnTriggerEnter(engine::GameObject& other)
{
    _setInside(other, true);
}

void PlanetZoomAttraction::OnTriggerExit(engine::GameObject& other)
{
    _setInside(other, false);
}

} // namespace game
