// What a pull zone (a black hole's or a planet's) does to the view while the ship is in
// it: the camera closes in and the game slows down. The flags are the game's, not counted
// per zone: leaving any zone restores the wide shot and normal speed.
#pragma once

namespace game
{

class GameSession;

struct PullZone
{
    // The ship entered (true) or left (false) a pull zone of this run.
    static void SetShipInside(GameSession& session, bool inside);
};

} // namespace game
