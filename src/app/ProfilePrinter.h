// --print-profile: signs in as a normal start does, then prints the signed-in player's
// record as the game read it, as indented JSON, so a player or a developer can look
// inside the store without tools. A damaged member shows as the value the game plays
// with; the load's own warning, one line per dropped member, says what was stored.
#pragma once

namespace app
{

class GameRuntime;

// Runs the runtime's frames until the player's record has been loaded, then prints it to
// stdout. Returns the exit code: 0 printed, 1 when sign-in or the load failed.
int PrintProfile(GameRuntime& runtime);

} // namespace app
