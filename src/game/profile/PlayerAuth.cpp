#include "game/profile/PlayerAuth.h"

#include <optional>

#include "game/profile/DataConstants.h"

#include "engine/core/Log.h"
#include "engine/records/Record.h"
#include "engine/storage/DataFolder.h"

#include <cassert>
#include <string>
#include <tuple>

namespace game
{
namespace
{

// The file's shape: the kind as a plain integer.
struct PlayerAuthFile
{
    int AuthType = 0;

    static constexpr auto Fields()
    {
        return std::tuple{engine::Field{"AuthType", &PlayerAuthFile::AuthType}};
    }
};

const engine::DataFolder* s_folder = nullptr;
std::optional<PlayerAuth> s_auth; // read from s_folder on first use

} // namespace

void PlayerAuth::UseFolder(const engine::DataFolder& folder)
{
    s_folder = &folder;
    s_auth.reset(); // a new folder is read again on the next use
}

PlayerAuth& PlayerAuth::Instance()
{
    assert(s_folder && "PlayerAuth::UseFolder must run before the first PlayerAuth::Instance");
    if (!s_auth)
        s_auth = s_folder ? Load(*s_folder) : PlayerAuth();
    return *s_auth;
}

bool PlayerAuth::Save()
{
    assert(s_folder && "PlayerAuth::UseFolder must run before PlayerAuth::Save");
    return s_folder && Instance().SaveTo(*s_folder);
}

PlayerAuth PlayerAuth::Load(const engine::DataFolder& folder)
{
    PlayerAuth auth;
    std::string text;
    if (!folder.ReadText(DataConstants::PLAYER_AUTH_NAME, text))
        return auth; // a first start
    PlayerAuthFile file;
    if (!engine::ReadRecord(text, file, DataConstants::PLAYER_AUTH_NAME))
        return auth;
    if (file.AuthType < static_cast<int>(AuthTypeEnum::NONE) ||
        file.AuthType > static_cast<int>(AuthTypeEnum::GAME_CENTER))
    {
        engine::Log::Warning(std::string("[PlayerAuth.Load] ") + DataConstants::PLAYER_AUTH_NAME +
                             ": 'AuthType' " + std::to_string(file.AuthType) +
                             " is no sign-in kind; read as none");
        return auth;
    }
    auth.AuthType = static_cast<AuthTypeEnum>(file.AuthType);
    return auth;
}

bool PlayerAuth::SaveTo(const engine::DataFolder& folder) const
{
    const PlayerAuthFile file{static_cast<int>(AuthType)};
    return folder.WriteText(DataConstants::PLAYER_AUTH_NAME, engine::WriteRecord(file));
}

} // namespace game
