// The two files the game keeps on the device, playerAuth.json and preferences.json, read
// at start-up from whatever is on disk. A file is read, never rewritten by reading it.
#include "FuzzSupport.h"

#include "game/profile/PlayerAuth.h"

#include "engine/storage/DataFolder.h"
#include "engine/storage/Preferences.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::QuietLog();
    const std::string text(fuzz::AsText(data, size));
    const engine::DataFolder folder(fuzz::ScratchFolder());
    for (const char* name : {"playerAuth.json", engine::Preferences::FILE_NAME})
        fuzz::Expect(folder.WriteText(name, text), "the scratch folder takes the file");

    const game::PlayerAuth auth = game::PlayerAuth::Load(folder);
    const auto kind = static_cast<std::int32_t>(auth.AuthType);
    fuzz::Expect(kind >= 0 && kind <= static_cast<std::int32_t>(game::AuthTypeEnum::GAME_CENTER),
                 "the sign-in kind is one of the kinds");

    const engine::Preferences preferences(folder);
    preferences.GetInt("MutePreference", 0);

    for (const char* name : {"playerAuth.json", engine::Preferences::FILE_NAME})
    {
        std::string after;
        fuzz::Expect(folder.ReadText(name, after) && after == text, "reading leaves the file as it was");
    }
    return 0;
}
