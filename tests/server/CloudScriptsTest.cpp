/*
 * Runs the cloud-up and cloud-down scripts as a user would and judges them by exit code, printed
 * text, the files they leave and the HTTP answers of what they start. Each test has its own folder
 * under /tmp and asks for a free pair of ports: the cloud service takes the first, the identity
 * provider the next. Teardown stops the services before it removes the folder they were started
 * in.
 */
#include "support/CloudProcess.h"
#include "support/PostgresCluster.h"
#include "support/ShellCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// A script's run with its stderr folded into what it printed.
ShellCommandRun _run(const std::string& command)
{
    return RunShellCommand(command + " 2>&1");
}

class CloudScripts : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!cloudtest::PostgresCluster::Available())
            GTEST_SKIP() << "PostgreSQL 15 is not installed";
        // A writable array, because mkdtemp puts the chosen name over the six X's in place.
        char pattern[] = "/tmp/starhaul-cloud-scripts-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        // mkdtemp makes the folder for its owner alone. The execute bits let another user, such as
        // the one PostgreSQL runs as, pass through to paths below without being able to list the
        // folder.
        fs::permissions(m_folder, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    }
    void TearDown() override
    {
        // Teardown also runs after a skipped or failed SetUp. With no folder made, the path below
        // would become "/cloud" at the root of the disk.
        if (m_folder.empty())
            return;
        _run("\"" STARHAUL_SOURCE_DIR "/scripts/cloud-down\" \"" + m_folder + "/cloud\"");
        fs::permissions(m_folder, fs::perms::owner_all);
        fs::remove_all(m_folder);
    }
    // The binaries are passed as environment variables in front of the script, whose arguments are
    // the data folder and the first port.
    std::string CloudUp(int port)
    {
        return "CLOUD_BINARY=\"" STARHAUL_CLOUD_BINARY "\" IDENTITY_BINARY=\"" STARHAUL_ID_BINARY
               "\" \"" STARHAUL_SOURCE_DIR "/scripts/cloud-up\" \"" +
               m_folder + "/cloud\" " + std::to_string(port);
    }

    std::string m_folder;
};

TEST_F(CloudScripts, AServiceThatDiedUnreapedIsStartedAgainNotTakenAsRunning)
{
    const int port = cloudtest::FreeLoopbackPortAndNext();
    const pid_t dead = fork();
    // _exit leaves without running the exit handlers or flushing the buffers that the child copied
    // from the test process.
    if (dead == 0)
        _exit(0);
    while (true) // dead, and left unreaped by this process until the end of the test
    {
        // In this file the state letter follows the command name in brackets, as in "123 (name)
        // Z", and Z marks a process that has ended but was not waited for. The child needs a
        // moment to get there, hence the polling.
        std::ifstream stat("/proc/" + std::to_string(dead) + "/stat");
        std::string line;
        std::getline(stat, line);
        if (line.find(") Z ") != std::string::npos)
            break;
        usleep(10000);
    }
    fs::create_directories(m_folder + "/cloud");
    // An unreaped process keeps its pid, so a script that only asked whether the pid exists would
    // take the service for running.
    std::ofstream(m_folder + "/cloud/cloud.pid") << dead << "\n";

    const ShellCommandRun up = _run(CloudUp(port));
    EXPECT_EQ(up.Code, 0) << up.Out;
    EXPECT_EQ(up.Out.find("already runs"), std::string::npos) << up.Out;
    // curl drops the body and prints the status alone, so the whole output is exactly "200" when
    // the service answers.
    EXPECT_EQ(_run("curl -s -o /dev/null -w '%{http_code}' http://127.0.0.1:" + std::to_string(port) + "/health")
                  .Out,
              "200");
    // Reaped only now: any earlier, the pid would be gone and the case under test with it.
    waitpid(dead, nullptr, 0);
}

TEST_F(CloudScripts, TheGameGetsTheProvidersAddressNotAKeyAndTheProvidersCodeSignsInOnce)
{
    const int port = cloudtest::FreeLoopbackPortAndNext();
    const ShellCommandRun up = _run(CloudUp(port));
    ASSERT_EQ(up.Code, 0) << up.Out;
    const std::string cloud = m_folder + "/cloud";
    std::ifstream platformFile(cloud + "/platform.json");
    const nlohmann::json platform = nlohmann::json::parse(platformFile, nullptr, false);
    EXPECT_FALSE(platform.contains("GameServiceCodeKey")) << platform.dump();
    EXPECT_EQ(platform.value("GameServiceProvider", ""), "http://127.0.0.1:" + std::to_string(port + 1));
    // The mask keeps only the bits for group and others, so the result is none when the key file
    // is closed to everyone but its owner.
    EXPECT_EQ(fs::status(cloud + "/identity.key").permissions() &
                  (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);

    httplib::Client provider("127.0.0.1", port + 1);
    const httplib::Result issued = provider.Post("/v1/code", R"({"player":"Nova"})", "application/json");
    // The result is false when no answer came at all, so it is tested before the status is read.
    ASSERT_TRUE(issued && issued->status == 200);
    const std::string code = nlohmann::json::parse(issued->body).value("code", "");
    httplib::Client service("127.0.0.1", port);
    const std::string body = nlohmann::json{{"code", code}}.dump();
    const httplib::Result first = service.Post("/v1/auth/game-service", body, "application/json");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200) << first->body;
    EXPECT_EQ(nlohmann::json::parse(first->body).value("displayName", ""), "Nova");
    const httplib::Result replay = service.Post("/v1/auth/game-service", body, "application/json");
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->status, 401);

    // Both come back after a stop with the same key: codes signed before still check.
    ASSERT_EQ(_run("\"" STARHAUL_SOURCE_DIR "/scripts/cloud-down\" \"" + cloud + "\"").Code, 0);
    // The provider was stopped along with the service, so the next cloud-up has to start both
    // anew.
    EXPECT_FALSE(fs::exists(cloud + "/identity.pid"));
    ASSERT_EQ(_run(CloudUp(port)).Code, 0);
    // The first code is spent, so a new one is drawn from the restarted provider, on the same port
    // as before.
    const httplib::Result again = provider.Post("/v1/code", R"({"player":"Nova"})", "application/json");
    ASSERT_TRUE(again && again->status == 200);
    const httplib::Result signedIn =
        service.Post("/v1/auth/game-service",
                     nlohmann::json{{"code", nlohmann::json::parse(again->body).value("code", "")}}.dump(),
                     "application/json");
    ASSERT_TRUE(signedIn);
    EXPECT_EQ(signedIn->status, 200) << signedIn->body;
}

TEST_F(CloudScripts, AFolderThePostgresUserCannotReachIsRefusedInOneLine)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only as root does the cluster belong to another user";
    // Takes back the execute bits given in SetUp. Root still gets in, but the user the cluster
    // belongs to does not.
    fs::permissions(m_folder, fs::perms::owner_all); // 0700: closed to the postgres user
    const ShellCommandRun up = _run(CloudUp(cloudtest::FreeLoopbackPortAndNext()));
    EXPECT_NE(up.Code, 0);
    EXPECT_NE(up.Out.find("the postgres user cannot reach"), std::string::npos) << up.Out;
    EXPECT_EQ(up.Out.find("Permission denied"), std::string::npos) << up.Out;
    // One newline means one line of output. Since stderr is folded in, a stray message from a
    // command inside the script would raise the count.
    EXPECT_EQ(std::count(up.Out.begin(), up.Out.end(), '\n'), 1) << up.Out;
}

} // namespace
