#include "app/ProfilePrinter.h"

#include "app/GameRuntime.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/online/DataBaseConstants.h"
#include "game/online/DatabaseInterface.h"
#include "platform/CloudDatabase.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <optional>

namespace app
{
namespace
{
constexpr int M_MAX_FRAMES = 60 * 30; // half a minute of game time for sign-in and the read
}

int PrintProfile(GameRuntime& runtime)
{
    platform::CloudDatabase* database = runtime.Scene().Service<platform::CloudDatabase>();
    if (!database || !game::DatabaseInterface::HasInstance())
        return 1;
    game::DatabaseInterface& door = game::DatabaseInterface::Instance();
    bool loadFailed = false;
    const engine::Connection loadFailure =
        door.SignalOnPlayerLoadFailed.Connect([&loadFailed] { loadFailed = true; });

    std::optional<platform::DatabaseResult> stored;
    bool requested = false;
    for (int frame = 0; frame < M_MAX_FRAMES && !stored && !loadFailed; ++frame)
    {
        runtime.Frame(GameRuntime::HEADLESS_FRAME_S);
        if (!requested && door.IsFullyInstanciate())
        {
            requested = true;
            database->GetValue(std::string(game::DataBaseConstants::USERS_DB_NAME) + "/" + door.UserID(),
                               [&stored](const platform::DatabaseResult& result) { stored = result; });
        }
    }

    if (!stored || stored->Status != platform::RequestStatus::SUCCESS || !stored->RawJson)
    {
        std::fprintf(stderr, "starhaul: the player's record could not be read (see the log)\n");
        return 1;
    }
    const nlohmann::ordered_json record = nlohmann::ordered_json::parse(*stored->RawJson, nullptr, false);
    std::printf("%s\n", record.is_discarded() ? stored->RawJson->c_str() : record.dump(2).c_str());
    return 0;
}

} // namespace app
