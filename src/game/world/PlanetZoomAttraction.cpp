/*
 * Turns the trigger events of a planet's zone into one inside flag kept by PullZone for the
 * session: set when the ship's body enters, cleared when it leaves. Other objects change nothing.
 */
#include "game/world/PlanetZoomAttraction.h"

#include "game/core/CollisionKeys.h"

#include "game/camera/PullZone.h"

#include "engine/core/GameObject.h"

#include <string>

namespace game
{
namespace
{

void _setInside(GameSession& session, const engine::GameObject& other, bool inside)
{
    if (CollisionKeys::Names(other.Name(), CollisionKeys::PLAYER_BODY))
        PullZone::SetShipInside(session, inside);
}

} // namespace

void PlanetZoomAttraction::OnTriggerEnter(engine::GameObject& other)
{
    _setInside(Session(), other, true);
}

void PlanetZoomAttraction::OnTriggerExit(engine::GameObject& other)
{
    _setInside(Session(), other, false);
}

} // namespace game
