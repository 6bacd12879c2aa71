#include "app/ProfilePrinter.h"

#include "app/GameRuntime.h"
#include "game/online/DatabaseInterface.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace app
{
namespace
{
constexpr int M_MAX_FRAMES = 60 * 30; // half a minute of game time for sign-in and the load
}

int PrintProfile(GameRuntime& runtime)
{
    game::GameSession* session = runtime.Session();
    if (!session || !game::DatabaseInterface::Find(*session))
        return 1;
    game::DatabaseInterface& door = game::DatabaseInterface::Of(*session);
    bool loadFailed = false;
    const engine::Connection loadFailure =
        door.SignalOnPlayerLoadFailed.Connect([&loadFailed] { loadFailed = true; });

    for (int frame = 0; frame < M_MAX_FRAMES && !door.IsFullyInstanciate() && !loadFailed; ++frame)
    {
        runtime.Frame(GameRuntime::HEADLESS_FRAME_S);
        // A moment for the store's worker between frames: on the page its file calls are
        // run by this thread, and only while it waits.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    if (!door.IsFullyInstanciate())
    {
        std::fprintf(stderr, "starhaul: the player's record could not be read (see the log)\n");
        return 1;
    }
    // The record after the load's checks: what the game plays with, not the stored text.
    std::printf("%s\n", engine::WriteRecord(door.CurrentPlayerDB(), engine::JsonLayout::PRETTY).c_str());
    return 0;
}

} // namespace app
