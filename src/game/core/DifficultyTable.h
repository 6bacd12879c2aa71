// Which difficulty each level plays. The first 180 levels follow a fixed table of
// difficulty numbers (1 to 12, with single harder levels among runs of easier ones);
// every later level plays the last downloaded difficulty. Record k of the downloaded
// list holds difficulty number k + 1.
#pragma once

#include "game/core/DifficultyData.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace game
{

class DifficultyTable
{
public:
    static constexpr int LEVEL_COUNT = 180;

    // Difficulty number of each level index 0..179.
    static const std::array<std::int32_t, LEVEL_COUNT> DIFFICULTY_PER_LEVELS;

    // A copy of the record for a level index (the player's CurrLevel, from 0). None, with
    // one error line naming the missing difficulty, when the list has no record for it
    // (an empty list, or fewer records than the table's difficulty number) or the level
    // is negative: the level must not start.
    static std::optional<DifficultyData> GetDifficulytData(int level,
                                                           const std::vector<DifficultyData>& datas);

    // The first level index that plays this difficulty number, or -1 when no level of
    // the table does.
    static int FirstLevelOf(int difficulty);
};

} // namespace game
