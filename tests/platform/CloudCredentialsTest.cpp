// The device's credentials file as a damaged disk or a curious player leaves it: what the
// device cannot use is kept aside under a new name, never deleted and never read as a
// new device in silence; what is no file at all is never waited on.
#include "platform/CloudCredentials.h"

#include "engine/core/Log.h"
#include "platform/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

namespace fs = std::filesystem;
using platform::CloudCredentials;

std::string _read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CloudCredentialsTest : public ::testing::Test
{
protected:
    CloudCredentialsTest() { engine::Log::SetEcho(false); }
    ~CloudCredentialsTest() override { engine::Log::SetEcho(true); }

    platform::test::TempFolder m_folder;
    const fs::path m_file = fs::path(m_folder.Path()) / "cloudCredentials.json";
};

TEST_F(CloudCredentialsTest, ADamagedFileIsKeptAsideAndSaidInOneLine)
{
    struct Case
    {
        const char* Name;
        const char* Text;
        const char* Said;
    } cases[] = {
        {"a number for the device's secret", R"({"deviceSecret": 42, "anonymous": {"userId": "u1"}})",
         "(\"deviceSecret\" is not a text)"},
        {"a list for an account", R"({"deviceSecret": "abc", "anonymous": [1]})",
         "(\"anonymous\" is not an object)"},
        {"a number for a user", R"({"deviceSecret": "abc", "gameService": {"userId": 7}})",
         "(\"userId\" is not a text)"},
        {"no JSON", "{\"deviceSecret\": ", "(not a JSON object)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        std::ofstream(m_file, std::ios::binary | std::ios::trunc) << c.Text;
        engine::Log::ResetCounts();
        const CloudCredentials loaded = CloudCredentials::Load(m_file.string());
        EXPECT_TRUE(loaded.DeviceSecret.empty());
        EXPECT_TRUE(loaded.Anonymous.UserId.empty());
        ASSERT_TRUE(loaded.KeptAs.starts_with("cloudCredentials.json.damaged-")) << loaded.KeptAs;
        EXPECT_FALSE(fs::exists(m_file));
        EXPECT_EQ(_read(fs::path(m_folder.Path()) / loaded.KeptAs), c.Text);
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::WARNING), 1u);
        EXPECT_NE(engine::Log::LastLine().find(c.Said), std::string::npos) << engine::Log::LastLine();
        EXPECT_NE(engine::Log::LastLine().find("kept as " + loaded.KeptAs), std::string::npos);
        fs::remove(fs::path(m_folder.Path()) / loaded.KeptAs);
    }

    // A whole file is read as it is, and kept where it is.
    const std::string whole =
        R"({"deviceSecret": "abc", "anonymous": {"userId": "u1", "refreshToken": "r"}})";
    std::ofstream(m_file, std::ios::binary | std::ios::trunc) << whole;
    const CloudCredentials loaded = CloudCredentials::Load(m_file.string());
    EXPECT_EQ(loaded.DeviceSecret, "abc");
    EXPECT_EQ(loaded.Anonymous.UserId, "u1");
    EXPECT_TRUE(loaded.KeptAs.empty());
    EXPECT_EQ(_read(m_file), whole);
}

TEST_F(CloudCredentialsTest, ANamedPipeInPlaceOfTheFileIsNotWaitedOn)
{
    ASSERT_EQ(::mkfifo(m_file.c_str(), 0600), 0);
    engine::Log::ResetCounts();
    const CloudCredentials loaded = CloudCredentials::Load(m_file.string()); // returns, no writer needed
    EXPECT_TRUE(loaded.DeviceSecret.empty());
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 1u);
    EXPECT_NE(engine::Log::LastLine().find("not a regular file"), std::string::npos)
        << engine::Log::LastLine();
}

} // namespace
