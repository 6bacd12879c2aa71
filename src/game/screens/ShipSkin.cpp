/*
 * Looks up a sprite by index in the services' list and puts it on the session's ship, checking the
 * ship, the services and the index range before anything is changed.
 */
#include "game/screens/ShipSkin.h"

#include "game/services/GameServices.h"
#include "game/session/GameSession.h"
#include "game/ship/SpaceShipBase.h"

#include <string>
#include <vector>

namespace game
{

bool GiveShipSkin(GameSession& session, int index)
{
    SpaceShipBase* ship = session.SpaceShip;
    const GameServices* services = session.Services;
    if (!ship || !services)
        return false;
    const std::vector<std::string>& skins = services->AllShipSprites;
    if (index < 0 || index >= static_cast<int>(skins.size()))
        return false;
    ship->ChangeShipSprite(skins[static_cast<std::size_t>(index)]);
    return true;
}

} // namespace game
