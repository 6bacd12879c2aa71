// The player's stored record, as the cloud store hands it over: what the game takes from
// it is written back and read again to the same record, with nothing refused the second
// time.
#include "FuzzSupport.h"

#include "game/profile/PlayerDB.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::QuietLog();
    const std::optional<game::PlayerDB> record = game::PlayerDB::FromJson(fuzz::AsText(data, size), "fuzz");
    if (!record)
        return 0;
    fuzz::Expect(record->CurrLevel >= 0 && record->Life >= 0 && record->Gold >= 0,
                 "no negative count survives the checks");
    const std::string written = record->ToJson();
    engine::Log::ResetCounts();
    const std::optional<game::PlayerDB> reread = game::PlayerDB::FromJson(written, "fuzz");
    fuzz::Expect(reread.has_value(), "a written record reads back");
    fuzz::Expect(engine::Log::Count(engine::LogLevel::WARNING) == 0,
                 "a written record has nothing to refuse");
    fuzz::Expect(reread->ToJson() == written, "a written record reads back the same");
    return 0;
}
