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

class PlayerAuth
{
public:
    AuthTypeEnum AuthType = AuthTypeEnum::NONE;

    // The folder the run's record lives in (the game session's); the app sets it at
    // start-up, before the first Instance(); setting another folder reads the record again
    // from it on the next use. The folder must outlive every later call.
    static void UseFolder(const engine::DataFolder& folder);
    // The run's record: on first use read from the folder (NONE without a file).
    static PlayerAuth& Instance();
    // Writes the run's record to the folder. False, logged, when it fails.
    static bool Save();

    // The record stored in folder: NONE when there is no file; also NONE, with one
    // warning naming the fault, when the file is not a JSON object or its "AuthType" is
    // not one of the kinds (a member of the wrong type is refused by the reader).
    static PlayerAuth Load(const engine::DataFolder& folder);
    // Replaces the file with this record, pretty-printed. False, logged, when it fails.
    bool SaveTo(const engine::DataFolder& folder) const;
};

} // namespace game
