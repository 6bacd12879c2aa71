/*
 * Writes events through FileAnalytics into a temporary folder and reads the file back, checking
 * that each event is one JSON line, that a later run appends to the same file, and that an
 * unwritable file leads to a single logged error.
 */
#include "platform/FileAnalytics.h"

#include "engine/core/Log.h"
#include "platform/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace
{
using platform::FileAnalytics;
using platform::ProgressionStatus;

// A file that can't be opened gives an empty list, not an error.
std::vector<std::string> _lines(const std::string& path)
{
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

TEST(FileAnalytics, AppendsOneJsonLinePerEventAcrossRuns)
{
    platform::test::TempFolder folder;
    {
        // The block ends the first run while the folder stays, so the next object finds the two
        // lines already written.
        FileAnalytics analytics(folder.Path());
        analytics.Initialise();
        analytics.ProgressionEvent(ProgressionStatus::START, "0");
        analytics.ProgressionEvent(ProgressionStatus::COMPLETE, "0");
        // Flushed per event: a crash right after loses nothing.
        EXPECT_EQ(_lines(analytics.FilePath()).size(), 2u);
    }
    FileAnalytics nextRun(folder.Path());
    nextRun.Initialise();
    // The quotes and the line break must be escaped in the JSON: a raw line break would make four
    // lines of the three expected.
    nextRun.ProgressionEvent(ProgressionStatus::FAIL, "1 \"quoted\"\nsecond line");

    const std::vector<std::string> lines = _lines(nextRun.FilePath());
    ASSERT_EQ(lines.size(), 3u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"start", "0"}, {"complete", "0"}, {"fail", "1 \"quoted\"\nsecond line"}};
    const std::regex utc(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const nlohmann::json event = nlohmann::json::parse(lines[i]);
        EXPECT_EQ(event.at("status"), expected[i].first);
        EXPECT_EQ(event.at("level"), expected[i].second);
        EXPECT_TRUE(std::regex_match(event.at("time").get<std::string>(), utc)) << event.at("time");
    }
}

TEST(FileAnalytics, UnwritableFileIsLoggedOnceAndEventsAreDropped)
{
    engine::Log::SetEcho(false);
    platform::test::TempFolder folder;
    // The parent folder doesn't exist, so the file can't be created there. The one error counted
    // below covers the event sent before Initialise, Initialise itself and the three events after
    // it.
    FileAnalytics analytics(folder.Path() + "/missing-folder");
    engine::Log::ResetCounts();
    analytics.ProgressionEvent(ProgressionStatus::START, "0"); // before Initialise
    analytics.Initialise();
    for (int i = 0; i < 3; ++i)
        analytics.ProgressionEvent(ProgressionStatus::START, "0");
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 1u);
    engine::Log::SetEcho(true);
}

} // namespace
