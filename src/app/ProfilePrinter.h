// --print-profile: signs in as a normal start does, then prints the signed-in player's
// record as it is stored, as indented JSON, so a player or a developer can look inside
// the store without tools.
#pragma once

namespace app
{

class GameRuntime;

// Runs the runtime's frames until the record has been read back from the store, then
// prints it to stdout. Returns the exit code: 0 printed, 1 when sign-in or the read failed.
int PrintProfile(GameRuntime& runtime);

} // namespace app
