// The difficulty record as the cloud store hands it over: read, turned into one
// DifficultyData per difficulty, and every range drawn from as a level start does. A
// failed parse leaves the table it was given as it was.
#include "FuzzSupport.h"

#include "game/core/DifficultiesDB.h"
#include "game/core/DifficultiesFormatter.h"
#include "game/core/DifficultyData.h"

#include "engine/core/Random.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::QuietLog();
    const std::optional<game::DifficultiesDB> record =
        game::DifficultiesDB::FromJson(fuzz::AsText(data, size));
    if (!record)
        return 0;
    const std::vector<game::DifficultyData> before(1);
    std::vector<game::DifficultyData> datas = before;
    if (!game::DifficultiesFormatter::FormatDifficulties(*record, datas))
    {
        fuzz::Expect(datas == before, "a refused record leaves the table untouched");
        return 0;
    }
    fuzz::Expect(!datas.empty(), "an accepted record has a difficulty");
    engine::Random::Seed(1);
    for (const game::DifficultyData& difficulty : datas)
        for (const game::MinMaxPair& pair :
             {difficulty.NumBoxToCollect, difficulty.MissileLevel1, difficulty.MissileLevel2,
              difficulty.MissileLevel3, difficulty.NbPiratesShips, difficulty.RespawnPirate,
              difficulty.MapSize, difficulty.RespawnMissiles1, difficulty.RespawnMissiles2,
              difficulty.RespawnMissiles3, difficulty.SpeedMissiles, difficulty.SpeedPirateShips,
              difficulty.SpeedPlayer, difficulty.RespawnBooster})
        {
            const std::int32_t drawn = pair.RandomValue();
            fuzz::Expect(pair.Max <= pair.Min ? drawn == pair.Min : drawn >= pair.Min && drawn < pair.Max,
                         "a draw stays inside its range");
        }
    return 0;
}
