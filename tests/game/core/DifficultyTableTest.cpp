/*
 * Checks the step from a level index to the difficulty record it plays. The table gives a
 * difficulty number counted from 1 for each level, and that number picks a record from the list
 * the caller passes in. Levels beyond the table take the last record of the list, and a level
 * whose record does not exist gets no value and one error line. Most tests use lists whose records
 * carry their own number, so the result shows which record was picked.
 */
#include "game/core/DifficultyTable.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using game::DifficultyData;
using game::DifficultyTable;

// A list of n records, record k tagged with its difficulty number k + 1 in NumBoxToCollect.
std::vector<DifficultyData> _taggedList(int n)
{
    std::vector<DifficultyData> list(n);
    // Index and number differ by one: the record at index 8 carries 9, so picking by the wrong
    // base shows up as a neighbouring number.
    for (int k = 0; k < n; ++k)
        list[k].NumBoxToCollect = {k + 1, k + 1};
    return list;
}

class DifficultyTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Log::SetEcho(false);
        engine::Log::ResetCounts();
    }
    void TearDown() override { engine::Log::SetEcho(true); }
};

TEST_F(DifficultyTableTest, LevelsMapToTheirDifficulty)
{
    const std::vector<DifficultyData> list = _taggedList(12);
    // Difficulty does not rise steadily with the level: level 9 plays 6 and level 10 drops back to
    // 4. Pairs such as 30 and 31 pin the places where the table changes.
    const int cases[][2] = {
        {0, 1},    {1, 2},   {3, 2},   {4, 3},    {8, 3},    {9, 6},    {10, 4},  {29, 5},
        {30, 9},   {31, 7},  {59, 11}, {60, 8},   {80, 11},  {89, 9},   {99, 12}, {100, 9},
        {139, 12}, {140, 9}, {148, 9}, {170, 11}, {178, 11}, {179, 12},
    };
    for (const auto& [level, difficulty] : cases)
    {
        const std::optional<DifficultyData> data = DifficultyTable::GetDifficulytData(level, list);
        ASSERT_TRUE(data) << "level " << level;
        EXPECT_EQ(data->NumBoxToCollect.Min, difficulty) << "level " << level;
    }
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 0u);
}

TEST_F(DifficultyTableTest, LevelsPastTheTablePlayTheLastRecord)
{
    // With 14 records the result must be 14, not 12: past the table the end of the list counts,
    // not its highest difficulty.
    for (int size : {12, 14})
    {
        const std::vector<DifficultyData> list = _taggedList(size);
        for (int level : {180, 181, 5000})
        {
            const std::optional<DifficultyData> data = DifficultyTable::GetDifficulytData(level, list);
            ASSERT_TRUE(data);
            EXPECT_EQ(data->NumBoxToCollect.Min, size) << "level " << level << ", " << size << " records";
        }
    }
}

TEST_F(DifficultyTableTest, MissingRecordRefusesTheLevelAndNamesIt)
{
    // The list lacks only difficulty 12, so a short list does not refuse every level, just those
    // that need the absent record.
    const std::vector<DifficultyData> shortList = _taggedList(11);
    EXPECT_TRUE(DifficultyTable::GetDifficulytData(98, shortList));  // difficulty 9
    EXPECT_FALSE(DifficultyTable::GetDifficulytData(99, shortList)); // difficulty 12
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 1u);
    EXPECT_NE(engine::Log::LastLine().find("record 12 for level index 99"), std::string::npos)
        << engine::Log::LastLine();

    const std::vector<DifficultyData> empty;
    EXPECT_FALSE(DifficultyTable::GetDifficulytData(0, empty));
    EXPECT_FALSE(DifficultyTable::GetDifficulytData(180, empty));
    EXPECT_FALSE(DifficultyTable::GetDifficulytData(-1, _taggedList(12)));
    // Counts are not reset in between: one error from level 99 and one from each of the three
    // calls above.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 4u);
}

TEST_F(DifficultyTableTest, TableUsesEveryDifficultyUpToTwelve)
{
    const auto& table = DifficultyTable::DIFFICULTY_PER_LEVELS;
    EXPECT_EQ(*std::min_element(table.begin(), table.end()), 1);
    EXPECT_EQ(*std::max_element(table.begin(), table.end()), 12);
    for (int difficulty = 1; difficulty <= 12; ++difficulty)
        EXPECT_NE(DifficultyTable::FirstLevelOf(difficulty), -1) << "difficulty " << difficulty;
    // A difficulty the table does not use gives -1, because 0 is a real answer, the first level of
    // difficulty 1. Difficulty 6 comes before 4, so the first levels do not follow the order of
    // the numbers.
    const int firstLevels[][2] = {{1, 0},   {2, 1},   {6, 9},   {4, 10}, {9, 30},
                                  {11, 59}, {12, 99}, {13, -1}, {0, -1}};
    for (const auto& [difficulty, level] : firstLevels)
        EXPECT_EQ(DifficultyTable::FirstLevelOf(difficulty), level) << "difficulty " << difficulty;
}

} // namespace
