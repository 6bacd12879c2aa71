/*
 * Holds the last sign-in kind in one slot per game session and stores it as a small JSON record.
 * UseFolder sets the slot's folder and empties it, the first Of loads the record, callers change
 * the object they get, and Save writes it back through SaveTo. The forms without a session do the
 * same for the current one.
 */
#include "game/profile/PlayerAuth.h"

#include <optional>

#include "game/profile/DataConstants.h"
#include "game/session/GameSession.h"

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

// The run's record and where it lives, held by the game session.
struct PlayerAuthSlot
{
    const engine::DataFolder* Folder = nullptr;
    std::optional<PlayerAuth> Auth; // read from Folder on first use
};

} // namespace

// Changes not yet saved are dropped, and references from an earlier Of are no longer valid
// afterwards.
void PlayerAuth::UseFolder(GameSession& session, const engine::DataFolder& folder)
{
    PlayerAuthSlot& slot = session.Single<PlayerAuthSlot>();
    slot.Folder = &folder;
    slot.Auth.reset(); // a new folder is read again on the next use
}

PlayerAuth& PlayerAuth::Of(GameSession& session)
{
    PlayerAuthSlot& slot = session.Single<PlayerAuthSlot>();
    assert(slot.Folder && "PlayerAuth::UseFolder must run before the first PlayerAuth::Of");
    // Where asserts are compiled out, a missing folder gives a default record instead of a null
    // access.
    if (!slot.Auth)
        slot.Auth = slot.Folder ? Load(*slot.Folder) : PlayerAuth();
    return *slot.Auth;
}

bool PlayerAuth::Save(GameSession& session)
{
    const PlayerAuthSlot& slot = session.Single<PlayerAuthSlot>();
    assert(slot.Folder && "PlayerAuth::UseFolder must run before PlayerAuth::Save");
    // Of loads the record first if nothing has used it yet, so an early Save writes back what was
    // read.
    return slot.Folder && Of(session).SaveTo(*slot.Folder);
}

void PlayerAuth::UseFolder(const engine::DataFolder& folder)
{
    UseFolder(GameSession::Current(), folder);
}
PlayerAuth& PlayerAuth::Instance()
{
    return Of(GameSession::Current());
}
bool PlayerAuth::Save()
{
    return Save(GameSession::Current());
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
    // Checked before the cast, as a file can hold any integer. A kind added above GAME_CENTER
    // needs this upper bound moved, or it reads as none.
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
    // The number itself is stored, so renumbering the kinds would change the meaning of existing
    // files.
    const PlayerAuthFile file{static_cast<int>(AuthType)};
    return folder.WriteText(DataConstants::PLAYER_AUTH_NAME, engine::WriteRecord(file));
}

} // namespace game
