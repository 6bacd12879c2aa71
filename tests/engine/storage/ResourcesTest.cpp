/*
 * Builds a small resource tree in a temporary folder and loads texts from it by path, with the
 * extension optional and letter case ignored. A missing resource gives false without a log line,
 * while a path that could lead out of the root gives false and one error. The error count is what
 * tells the two apart.
 */
#include "engine/storage/Resources.h"

#include "TempFolder.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{

class ResourcesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Log::SetEcho(false);
        engine::Log::ResetCounts();
        Put("localisation/localisation_en.json", "en json");
        Put("scene/panels.txt", "panels txt");
        Put("scene/bare", "bare");
        Put("scene/both.json", "both json");
        Put("scene/both.txt", "both txt");
        // A folder with a resource's extension, so that a lookup by name alone would wrongly find
        // it.
        std::filesystem::create_directories(m_temp / "scene/folder.json");
    }
    void TearDown() override { engine::Log::SetEcho(true); }

    // Makes the parent folders first, as a stream can't create them. The stream is a temporary, so
    // the text is flushed and closed when the statement ends.
    void Put(const std::string& path, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(m_temp / path).parent_path());
        std::ofstream(m_temp / path) << text;
    }

    TempFolder m_temp;
};

TEST_F(ResourcesTest, FindsAResourceByPathWithoutItsExtension)
{
    struct Case
    {
        const char* Path;
        const char* Text; // null: not found
    };
    const Case cases[] = {
        {"Localisation/localisation_en", "en json"}, // folder differs in case only
        {"localisation/LOCALISATION_EN", "en json"},
        {"scene/panels", "panels txt"},
        {"scene/bare", "bare"},
        {"scene/both", "both json"}, // .json before .txt
        {"scene/panels.txt", "panels txt"},
        {"scene/folder", nullptr}, // a folder is no resource
        {"scene", nullptr},
        {"Localisation/localisation_fr", nullptr},
        {"missing/localisation_en", nullptr},
    };
    const engine::Resources resources(m_temp.Path());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Path);
        // A failed load must leave the caller's string as it was, which a preset text makes
        // visible.
        std::string text = "untouched";
        EXPECT_EQ(resources.LoadText(c.Path, text), c.Text != nullptr);
        EXPECT_EQ(text, c.Text ? c.Text : "untouched");
    }
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR),
              0u); // missing resources are the caller's to report
}

TEST_F(ResourcesTest, RefusesPathsLeavingTheResourcesFolder)
{
    Put("inner/secret.txt", "secret");
    // The root is "inner", while scene/bare from SetUp lies just outside it. A lookup that
    // followed "../scene/bare" would therefore find a real file and return true.
    const engine::Resources resources(m_temp / "inner");
    for (const char* path : {"", "/etc/hostname", "../scene/bare", "a/../../scene/bare", "..", "scene\\bare"})
    {
        SCOPED_TRACE(path);
        engine::Log::ResetCounts();
        std::string text;
        EXPECT_FALSE(resources.LoadText(path, text));
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 1u);
    }
    std::string text;
    // A plain name in the same root still loads, so the refusals above come from the paths and not
    // from an unusable root.
    EXPECT_TRUE(resources.LoadText("secret", text));
}

} // namespace
