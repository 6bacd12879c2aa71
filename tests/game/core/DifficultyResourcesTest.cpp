// The difficulty records shipped with the game, which seed the embedded database.
#include "game/core/DifficultiesFormatter.h"
#include "game/core/DifficultyTable.h"

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"

#include <gtest/gtest.h>

namespace
{

using game::DifficultyData;

// The level scene's navigation surface scale and the camera's orthographic size: a field
// is 2 × (size / 2) × floor(MapSize / 100 × surface) units wide.
constexpr int M_SURFACE_SIZE = 10;
constexpr float M_ORTHOGRAPHIC_SIZE = 20.0f;

std::vector<DifficultyData> _load(const std::string& file)
{
    std::string text;
    EXPECT_TRUE(engine::Resources().LoadText("difficulty/" + file, text)) << file;
    std::vector<DifficultyData> datas;
    const std::optional<game::DifficultiesDB> record = game::DifficultiesDB::FromJson(text);
    if (record)
        game::DifficultiesFormatter::FormatDifficulties(*record, datas);
    return datas;
}

class DifficultyResourcesTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override { engine::Log::ResetCounts(); }
};

TEST_P(DifficultyResourcesTest, RecordCoversTheTableAndEveryFieldIsPlayable)
{
    const std::vector<DifficultyData> datas = _load(GetParam());
    ASSERT_EQ(datas.size(), 12u);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::WARNING), 0u); // no inverted range
    for (int level = 0; level < game::DifficultyTable::LEVEL_COUNT + 1; ++level)
        ASSERT_TRUE(game::DifficultyTable::GetDifficulytData(level, datas)) << "level " << level;

    for (std::size_t k = 0; k < datas.size(); ++k)
    {
        const DifficultyData& d = datas[k];
        const int scale = d.MapSize.Min * M_SURFACE_SIZE / 100;
        EXPECT_GT(M_ORTHOGRAPHIC_SIZE * scale, 90.0f) << "difficulty " << k + 1;
        EXPECT_GE(d.NumBoxToCollect.Min, 1) << "difficulty " << k + 1;
        EXPECT_GE(d.SpeedPlayer.Min, 100) << "difficulty " << k + 1;
        EXPECT_GT(d.RespawnBooster.Min, 0) << "difficulty " << k + 1;
    }

    // The first difficulty teaches: a few boxes and nothing that shoots or steals.
    const DifficultyData& first = datas[0];
    EXPECT_LE(first.NumBoxToCollect.Max, 3);
    for (const game::MinMaxPair& threat :
         {first.MissileLevel1, first.MissileLevel2, first.MissileLevel3, first.NbPiratesShips})
        EXPECT_EQ(threat.Max, 0);

    // The last one brings every threat.
    const DifficultyData& last = datas[11];
    for (const game::MinMaxPair& threat :
         {last.MissileLevel1, last.MissileLevel2, last.MissileLevel3, last.NbPiratesShips})
        EXPECT_GE(threat.Min, 1);
}

INSTANTIATE_TEST_SUITE_P(Shipped, DifficultyResourcesTest,
                         ::testing::Values("Difficulties", "Difficulties_test"));

} // namespace
