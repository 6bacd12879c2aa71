/*
 * Writes, reads and removes files through a DataFolder set on a fresh temporary folder, then looks
 * at the disk directly to see what was really left there. Results come back as bools, so the tests
 * also count logged errors to tell a quiet miss from a reported failure. The directory listing
 * shows that neither stray temporaries nor files outside the folder appear.
 */
#include "engine/storage/DataFolder.h"

#include "TempFolder.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>

#include <sys/resource.h>

namespace
{

class DataFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Echo and counts are shared by the whole process, so each test starts from zero and
        // TearDown turns echo back on for the tests after it.
        engine::Log::SetEcho(false);
        engine::Log::ResetCounts();
    }
    void TearDown() override { engine::Log::SetEcho(true); }

    static std::size_t Errors() { return engine::Log::Count(engine::LogLevel::ERROR); }

    // Lists files and folders directly in the temporary folder, without going into subfolders.
    std::set<std::string> Listing() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_temp.Path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    TempFolder m_temp;
};

TEST_F(DataFolderTest, FileSurvivesANewInstanceOverTheSameFolder)
{
    {
        engine::DataFolder folder(m_temp.Path());
        ASSERT_TRUE(folder.IsUsable());
        EXPECT_FALSE(folder.Exists("playerAuth.json"));
        ASSERT_TRUE(folder.WriteText("playerAuth.json", "{\n    \"AuthType\": 1\n}"));
        // The second write must replace the first text whole, not append to it.
        ASSERT_TRUE(folder.WriteText("playerAuth.json", "{\n    \"AuthType\": 2\n}"));
    }
    // The trailing slash must not show up doubled in PathOf.
    engine::DataFolder again(m_temp.Path() + "/");
    std::string text;
    ASSERT_TRUE(again.ReadText("playerAuth.json", text));
    EXPECT_EQ(text, "{\n    \"AuthType\": 2\n}");
    EXPECT_EQ(again.PathOf("playerAuth.json"), m_temp / "playerAuth.json");
    EXPECT_EQ(Listing(), std::set<std::string>{"playerAuth.json"}); // no temporary left over

    EXPECT_TRUE(again.Remove("playerAuth.json"));
    EXPECT_FALSE(again.Exists("playerAuth.json"));
    // Removing a file that is already gone counts as success and logs nothing.
    EXPECT_TRUE(again.Remove("playerAuth.json"));
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(DataFolderTest, MissingFileReadsFalseWithoutLoggingAndKeepsOut)
{
    engine::DataFolder folder(m_temp.Path());
    std::string text = "kept";
    EXPECT_FALSE(folder.ReadText("never-written.json", text));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(DataFolderTest, CreatesAMissingFolderAndItsParents)
{
    const std::string nested = m_temp / "a/b/c";
    engine::DataFolder folder(nested);
    ASSERT_TRUE(folder.IsUsable());
    EXPECT_TRUE(folder.WriteText("x.txt", "1"));
    EXPECT_TRUE(std::filesystem::is_regular_file(nested + "/x.txt"));
}

TEST_F(DataFolderTest, FolderThatCannotBeMadeIsUnusable)
{
    // A regular file holds the name, so no folder can be made there. The single error comes from
    // the constructor, as it is counted before any read or write.
    std::ofstream(m_temp / "file") << "in the way";
    engine::DataFolder folder(m_temp / "file");
    EXPECT_FALSE(folder.IsUsable());
    EXPECT_EQ(Errors(), 1u);
    EXPECT_FALSE(folder.WriteText("x.txt", "1"));
    std::string text;
    EXPECT_FALSE(folder.ReadText("x.txt", text));
}

TEST_F(DataFolderTest, RefusesNamesThatAreNotPlainFileNames)
{
    const engine::DataFolder folder(m_temp / "data");
    // The last name has no separator, yet its double dot is enough to have it refused.
    for (const char* name : {"", "..", "../escape.json", "sub/file.json", "/etc/passwd", "a\\b", "x..json"})
    {
        SCOPED_TRACE(name);
        engine::Log::ResetCounts();
        std::string text;
        EXPECT_FALSE(folder.WriteText(name, "x"));
        EXPECT_FALSE(folder.ReadText(name, text));
        EXPECT_FALSE(folder.Exists(name));
        EXPECT_FALSE(folder.Remove(name));
        EXPECT_EQ(folder.PathOf(name), "");
        EXPECT_EQ(Errors(), 5u); // one line per refused call
    }
    // "../escape.json" would have landed beside "data", so both the outer listing and the inner
    // folder are checked.
    EXPECT_EQ(Listing(), std::set<std::string>{"data"});
    EXPECT_TRUE(std::filesystem::is_empty(m_temp / "data"));
}

TEST_F(DataFolderTest, WriteOverAFolderFailsAndLeavesNothingBehind)
{
    engine::DataFolder folder(m_temp.Path());
    // The target name is taken by a folder with a file in it, so the new text can't be put in its
    // place; the folder must keep its content and no temporary may stay.
    std::filesystem::create_directory(m_temp / "save.json");
    std::ofstream(m_temp / "save.json/inside") << "precious";

    EXPECT_FALSE(folder.WriteText("save.json", "new"));
    EXPECT_EQ(Errors(), 1u);
    EXPECT_TRUE(std::filesystem::is_regular_file(m_temp / "save.json/inside"));
    EXPECT_EQ(Listing(), std::set<std::string>{"save.json"});
    EXPECT_FALSE(folder.Remove("save.json")); // a folder is never removed
    EXPECT_TRUE(std::filesystem::exists(m_temp / "save.json/inside"));
}

// A write cut off half-way (here by a file size limit, as by a full disk) must leave the
// previous file whole.
TEST_F(DataFolderTest, WriteCutOffHalfWayKeepsTheOldFile)
{
    engine::DataFolder folder(m_temp.Path());
    ASSERT_TRUE(folder.WriteText("save.json", "old"));

    rlimit saved = {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process when a write passes the limit; ignored, it lets the
    // write fail with an error that WriteText can return.
    auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit drops, since a lowered hard limit could not be raised again without
    // privileges. The 8192 bytes written below pass 1024 part of the way through.
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later, so that the limit and the handler are back in place
    // before an assertion can print or leave the test.
    const bool written = folder.WriteText("save.json", std::string(8192, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(Errors(), 1u);
    std::string text;
    ASSERT_TRUE(folder.ReadText("save.json", text));
    EXPECT_EQ(text, "old");
    EXPECT_EQ(Listing(), std::set<std::string>{"save.json"});
}

} // namespace
