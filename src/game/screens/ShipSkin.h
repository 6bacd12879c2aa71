// Dresses the player's ship in one of the game's ship skins: the shop after a pick or a
// draw, the login as soon as the player's record is known, the way home after a level.
#pragma once

namespace game
{

class GameSession;

// Gives the run's ship the picture of skin `index` of the services' ship sprites. False,
// and the ship keeps its picture, when the run has no ship or no such skin.
bool GiveShipSkin(GameSession& session, int index);

} // namespace game
