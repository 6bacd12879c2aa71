// The daily record on this device: the first finished run of a day is its ranked one and
// every later one practice; the day's best time only gets better; what is stored is read
// back by the next start; a file the game cannot read is set aside and never lost.
#include "game/daily/DailyRecord.h"

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace
{
using game::DailyDay;
using game::DailyRecord;

class DailyRecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Log::SetEcho(false);
        engine::Log::ResetCounts();
        m_path = std::filesystem::temp_directory_path() /
                 ("starhaul-daily-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_path);
        m_folder.emplace(m_path.string());
    }
    void TearDown() override
    {
        std::filesystem::remove_all(m_path);
        engine::Log::SetEcho(true);
    }
    void WriteFile(const std::string& text) { std::ofstream(m_path / DailyRecord::FILE_NAME) << text; }

    static constexpr std::int64_t M_DAY = 20820; // 2027-01-02
    std::filesystem::path m_path;
    std::optional<engine::DataFolder> m_folder;
};

TEST_F(DailyRecordTest, TheFirstFinishedRunOfADayIsRankedAndLaterOnesOnlyBetterItsBest)
{
    DailyRecord record(&*m_folder);
    EXPECT_EQ(record.Of(M_DAY), DailyDay{});
    const struct
    {
        bool Won;
        double Seconds;
        bool Ranked;
        std::optional<double> Best;
    } runs[] = {
        {false, 20.0, true, std::nullopt}, // the ranked run, lost: no time that day
        {true, 61.5, false, 61.5},         // practice: the day's best, but not ranked
        {true, 70.0, false, 61.5},         // a slower win leaves the best
        {false, 5.0, false, 61.5},         // a loss is never a best
        {true, 48.25, false, 48.25},
    };
    for (const auto& run : runs)
    {
        EXPECT_EQ(record.Finish(M_DAY, run.Won, run.Seconds), run.Ranked) << run.Seconds;
        EXPECT_EQ(record.Of(M_DAY).BestTime, run.Best) << run.Seconds;
    }
    EXPECT_TRUE(record.Of(M_DAY).RankedDone);
    EXPECT_FALSE(record.Of(M_DAY).RankedWon);
    // The next day starts afresh: its first finished run is ranked again.
    EXPECT_TRUE(record.Finish(M_DAY + 1, true, 33.0));
    EXPECT_EQ(record.Of(M_DAY + 1), (DailyDay{33.0, true, true, 33.0}));

    // The next start reads the same days back.
    const DailyRecord again(&*m_folder);
    EXPECT_EQ(again.Of(M_DAY), record.Of(M_DAY));
    EXPECT_EQ(again.Of(M_DAY + 1), record.Of(M_DAY + 1));
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 0u);
}

TEST_F(DailyRecordTest, OnlyTheLastDaysAreKept)
{
    DailyRecord record(&*m_folder);
    record.Finish(M_DAY, true, 40.0);
    record.Finish(M_DAY + DailyRecord::DAYS_KEPT, true, 41.0);
    EXPECT_TRUE(record.Of(M_DAY).RankedDone);
    record.Finish(M_DAY + DailyRecord::DAYS_KEPT + 1, true, 42.0);
    EXPECT_FALSE(DailyRecord(&*m_folder).Of(M_DAY).RankedDone);
    EXPECT_TRUE(DailyRecord(&*m_folder).Of(M_DAY + 1 + DailyRecord::DAYS_KEPT).RankedDone);
}

TEST_F(DailyRecordTest, AFileThatIsNoRecordIsSetAsideAndABadDayIsDropped)
{
    WriteFile("{\"days\": [1, 2");
    DailyRecord damaged(&*m_folder);
    EXPECT_EQ(damaged.Of(M_DAY), DailyDay{});
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 1u);
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(m_path))
        keptAside |=
            entry.path().filename().string().starts_with(std::string(DailyRecord::FILE_NAME) + ".damaged-");
    EXPECT_TRUE(keptAside);

    // One day of the wrong shape goes; the good day beside it stays, ranked run and all.
    WriteFile(
        R"({"days": {"2027-01-02": {"RankedDone": true, "RankedWon": true, "RankedTime": 50.5, "BestTime": 49},
                           "2027-01-03": {"RankedDone": "yes"}, "not a day": {"RankedDone": true},
                           "2027-01-04": {"RankedDone": true, "BestTime": -3}}})");
    engine::Log::ResetCounts();
    DailyRecord mixed(&*m_folder);
    EXPECT_EQ(mixed.Of(M_DAY), (DailyDay{49.0, true, true, 50.5}));
    EXPECT_FALSE(mixed.Of(M_DAY + 1).RankedDone);
    EXPECT_FALSE(mixed.Of(M_DAY + 2).RankedDone);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::WARNING), 3u);
}

} // namespace
