// The log file stays bounded however long the game runs or however often it starts:
// a full file is moved aside once, and the newest lines are always in the file itself.
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

namespace fs = std::filesystem;

std::string _read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LogTest : public ::testing::Test
{
protected:
    LogTest()
    {
        std::string pattern = (fs::temp_directory_path() / "starhaul-log-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_folder = pattern;
        engine::Log::SetEcho(false);
    }
    ~LogTest() override
    {
        engine::Log::SetFile("");
        engine::Log::SetEcho(true);
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    fs::path m_folder;
};

TEST_F(LogTest, AFullFileIsMovedAsideOnceAndTheNewestLinesStayInTheFile)
{
    const fs::path file = m_folder / "starhaul.log";
    constexpr std::size_t LIMIT = 1000;
    const std::string line(40, 'x'); // 48 bytes with its prefix and end of line
    for (int start = 0; start < 3; ++start)
    {
        engine::Log::SetFile(file.string(), LIMIT);
        for (int i = 0; i < 100; ++i)
            engine::Log::Info(line + std::to_string(start * 100 + i));
        SCOPED_TRACE(start);
        EXPECT_LT(fs::file_size(file), LIMIT);
        EXPECT_LT(fs::file_size(file.string() + ".1"), LIMIT + 64);
        EXPECT_NE(_read(file).find(line + std::to_string(start * 100 + 99) + "\n"), std::string::npos);
        EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 2);
    }
    engine::Log::SetFile("");

    // A file already past the limit (an older game's) is moved aside at the next start.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(LIMIT + 1, 'o');
    engine::Log::SetFile(file.string(), LIMIT);
    engine::Log::Info("a new start");
    EXPECT_EQ(_read(file), "[info] a new start\n");
    EXPECT_EQ(fs::file_size(file.string() + ".1"), LIMIT + 1);
}

TEST_F(LogTest, ANamedPipeInTheLogsPlaceIsNotWaitedOn)
{
    const fs::path file = m_folder / "starhaul.log";
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    engine::Log::SetFile(file.string()); // returns at once: nothing reads the pipe
    engine::Log::Info("a line for stderr only");
    EXPECT_EQ(engine::Log::LastLine(), "a line for stderr only");
    EXPECT_TRUE(fs::is_fifo(file));
}

} // namespace
