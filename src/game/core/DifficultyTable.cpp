#include "game/core/DifficultyTable.h"

#include "engine/core/Log.h"

#include <string>

namespace game
{
namespace
{

struct LevelRun
{
    int First; // first level index of the run
    int Last;  // last level index, included
    std::int32_t Difficulty;
};

// Runs of easier levels broken by single harder ones (index 9, 30, 39, 50, 59, 80, then
// every index ending in 9 from 99 on).
constexpr LevelRun M_RUNS[] = {
    {0, 0, 1},      {1, 3, 2},      {4, 8, 3},      {9, 9, 6},      {10, 19, 4},    {20, 29, 5},
    {30, 30, 9},    {31, 38, 7},    {39, 39, 9},    {40, 49, 7},    {50, 50, 9},    {51, 58, 7},
    {59, 59, 11},   {60, 79, 8},    {80, 80, 11},   {81, 88, 8},    {89, 98, 9},    {99, 99, 12},
    {100, 108, 9},  {109, 109, 12}, {110, 118, 10}, {119, 119, 12}, {120, 128, 10}, {129, 129, 12},
    {130, 138, 11}, {139, 139, 12}, {140, 148, 9},  {149, 149, 12}, {150, 158, 10}, {159, 159, 12},
    {160, 168, 10}, {169, 169, 12}, {170, 178, 11}, {179, 179, 12},
};

constexpr std::array<std::int32_t, DifficultyTable::LEVEL_COUNT> _buildTable()
{
    std::array<std::int32_t, DifficultyTable::LEVEL_COUNT> table{};
    int next = 0;
    for (const LevelRun& run : M_RUNS)
    {
        // The runs must tile the table exactly, in order.
        if (run.First != next || run.Last < run.First)
            throw "level runs must be contiguous";
        for (int level = run.First; level <= run.Last; ++level)
            table[level] = run.Difficulty;
        next = run.Last + 1;
    }
    if (next != DifficultyTable::LEVEL_COUNT)
        throw "level runs must cover every level of the table";
    return table;
}

// Built while compiling, so a gap or an overlap in the runs does not compile.
constexpr std::array<std::int32_t, DifficultyTable::LEVEL_COUNT> M_TABLE = _buildTable();

} // namespace

const std::array<std::int32_t, DifficultyTable::LEVEL_COUNT> DifficultyTable::DIFFICULTY_PER_LEVELS = M_TABLE;

std::optional<DifficultyData> DifficultyTable::GetDifficulytData(int level,
                                                                 const std::vector<DifficultyData>& datas)
{
    if (level < 0)
    {
        engine::Log::Error("[DifficultyTable.GetDifficulytData] No difficulty for the negative level index " +
                           std::to_string(level));
        return std::nullopt;
    }
    // Past the table every level plays the last record, whatever its number.
    const int difficulty =
        level < LEVEL_COUNT ? DIFFICULTY_PER_LEVELS[level] : static_cast<int>(datas.size());
    if (difficulty < 1 || difficulty > static_cast<int>(datas.size()))
    {
        engine::Log::Error("[DifficultyTable.GetDifficulytData] Missing difficulty record " +
                           std::to_string(difficulty) + " for level index " + std::to_string(level) +
                           ": the list holds " + std::to_string(datas.size()) + " records");
        return std::nullopt;
    }
    return datas[difficulty - 1];
}

int DifficultyTable::FirstLevelOf(int difficulty)
{
    for (int level = 0; level < LEVEL_COUNT; ++level)
        if (DIFFICULTY_PER_LEVELS[level] == difficulty)
            return level;
    return -1;
}

} // namespace game
