// The one local save: which kind of sign-in succeeded last, in "playerAuth.json" of the
// user's data folder. Read once per run on first use; written only after a
// successful sign-in. A damaged file counts as missing, so the next start behaves as a
// first start; nothing is written until a sign-in succeeds again.
#pragma once

#include "game/profile/AuthTypeEnum.h"

namespace engine
{
class DataFolder;
}

namespace game
{

class GameSession;

class PlayerAuth
{
public:
    AuthTypeEnum AuthType = AuthTypeEnum::NONE;

    // The folder the record of session's run lives in; the app sets it at start-up,
    // before the first Of(); setting another folder reads the record again from it on the
    // next use. The folder must outlive every later call.
    static void UseFolder(GameSession& session, const engine::DataFolder& folder);
    // The record of session's run: on first use read from the folder (NONE without a file).
    static PlayerAuth& Of(GameSession& session);
    // Writes the record of session's run to the folder. False, logged, when it fails.
    static bool Save(GameSession& session);

    // The design's static names: the same for the newest game session (tests and tools).
    static void UseFolder(const engine::DataFolder& folder);
    static PlayerAuth& Instance();
    static bool Save();

    // The record stored in folder: NONE when there is no file; also NONE, with one
    // warning naming the fault, when the file is not a JSON object or its "AuthType" is
    // not one of the kinds (a member of the wrong type is refused by the reader).
    static PlayerAuth Load(const engine::DataFolder& folder);
    // Replaces the file with this record, pretty-printed. False, logged, when it fails.
    bool SaveTo(const engine::DataFolder& folder) const;
};

} // namespace game
