/*
 * Loads JSON configurations written to the temporary folder and checks what comes out. Values are
 * taken from the file, environment variables override them, and a configuration the service cannot
 * run with yields no config but an error text.
 */
#include "server/CloudConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{
using cloud::CloudConfig;

constexpr const char* KEY = "a-token-key-0123456789abcdef0123456789";

class CloudConfigTest : public testing::Test
{
protected:
    // The environment belongs to the whole process, so a variable left set would override the file
    // of the next test.
    void TearDown() override
    {
        unsetenv("STARHAUL_CLOUD_TOKEN_KEY");
        unsetenv("STARHAUL_CLOUD_PORT");
        std::filesystem::remove(m_path);
    }

    std::string Write(const std::string& json)
    {
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // Load opens it. Opening it again replaces the previous case's text.
        std::ofstream(m_path) << json;
        return m_path;
    }

private:
    std::string m_path = std::filesystem::temp_directory_path() / "starhaul-cloud-config-test.json";
};

TEST_F(CloudConfigTest, ReadsTheFileAndLetsTheEnvironmentWin)
{
    const std::string path = Write(std::string(R"({"Database":"host=/x dbname=y","Port":9001,"TokenKey":")") +
                                   KEY + R"(","RateBurst":5,"AccessLog":true,)" +
                                   R"("DatabaseReplicas":"host=a,b target_session_attrs=prefer-standby"})");
    std::string error;
    std::optional<CloudConfig> config = CloudConfig::Load(path, error);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->Database, "host=/x dbname=y");
    EXPECT_EQ(config->DatabaseReplicas, "host=a,b target_session_attrs=prefer-standby");
    EXPECT_EQ(config->Port, 9001);
    EXPECT_EQ(config->TokenKey, KEY);
    EXPECT_EQ(config->RateBurst, 5);
    EXPECT_TRUE(config->AccessLog);
    // Absent from the file, so this is the default.
    EXPECT_EQ(config->AccessTokenSeconds, 900);

    setenv("STARHAUL_CLOUD_TOKEN_KEY", "another-key-from-the-environment-0123456789", 1);
    // Text is the only form an environment variable has, so "9002" must become a number here,
    // while a quoted port in the file is refused below.
    setenv("STARHAUL_CLOUD_PORT", "9002", 1);
    config = CloudConfig::Load(path, error);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->TokenKey, "another-key-from-the-environment-0123456789");
    EXPECT_EQ(config->Port, 9002);
}

TEST_F(CloudConfigTest, RefusesToStartWithoutADatabaseOrAUsableKey)
{
    // Each case has one defect, such as a missing database, a key that is too short, a shared
    // secret where a public key belongs, or a count of zero.
    const std::string cases[] = {
        R"({"TokenKey":"a-token-key-0123456789abcdef0123456789"})",
        R"({"Database":"host=/x"})",
        R"({"Database":"host=/x","TokenKey":"short"})",
        R"({"Database":"host=/x","TokenKey":"a-token-key-0123456789abcdef0123456789","GameServicePublicKey":"a-shared-secret-0123456789abcdef0123456789"})",
        R"({"Database":"host=/x","TokenKey":"a-token-key-0123456789abcdef0123456789","Port":"80"})",
        R"({"Database":"host=/x","TokenKey":"a-token-key-0123456789abcdef0123456789","Threads":0})",
        R"({"Database":"host=/x","TokenKey":"a-token-key-0123456789abcdef0123456789","ReplicaConnections":0})",
        R"(["not", "an", "object"])",
    };
    for (const std::string& json : cases)
    {
        std::string error;
        EXPECT_FALSE(CloudConfig::Load(Write(json), error)) << json;
        EXPECT_FALSE(error.empty()) << json;
        // The long keys above contain this run of characters, so finding it would mean that the
        // message repeats a key.
        EXPECT_EQ(error.find("0123456789abcdef"), std::string::npos) << "a key in the message: " << error;
    }
}

} // namespace
