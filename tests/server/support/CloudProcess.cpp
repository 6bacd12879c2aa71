/*
 * Runs the service binary as a child process for a test. The constructor picks a port and writes
 * the JSON config; Start prepares the database with two admin commands, spawns the binary and
 * polls /health; Kill and Terminate signal the child and reap it. m_pid ties these together: it is
 * positive only while there is a child still to be waited for. Port, config and log stay the same
 * for the object's life, so a Start after a stop serves the same database at the same address.
 */
#include "support/CloudProcess.h"

#include "support/TestProvider.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace cloudtest
{
// Binding to port 0, which the zeroed address holds, makes the kernel pick a free port, and
// getsockname reads back which one. The probe is closed again, so nothing reserves the number
// afterwards.
int FreeLoopbackPort()
{
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

int FreeLoopbackPortAndNext()
{
    while (true)
    {
        const int port = FreeLoopbackPort();
        const int next = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port + 1));
        // The range check comes first because 65535 + 1 cast to 16 bits is 0, and a bind to port 0
        // succeeds on whatever port the kernel picks.
        const bool free =
            port < 65535 && bind(next, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        close(next);
        if (free)
            return port;
    }
}

CloudProcess::CloudProcess(const PostgresCluster& cluster, Settings settings) : m_cluster(cluster)
{
    // The counter gives instances on the same cluster folder separate files: cloud-1.json,
    // cloud-2.json and so on.
    static int s_count = 0;
    const std::string name = cluster.Folder() + "/cloud-" + std::to_string(++s_count);
    m_configFile = name + ".json";
    m_logFile = name + ".log";
    m_port = FreeLoopbackPort();
    nlohmann::json config = {
        {"Database", cluster.Conninfo()},
        {"Port", m_port},
        {"TokenKey", TOKEN_KEY},
        {"GameServicePublicKey", HonestProvider().PublicPem()},
        {"RateBurst", settings.RateBurst},
        {"RatePerSecond", settings.RatePerSecond},
        {"SignInBurst", 100000}, // every test player signs up from 127.0.0.1
        {"SignInPerSecond", 100000},
        {"Threads", 8},
        {"DatabaseConnections", 8},
        {"AllowedOrigins", {ALLOWED_ORIGIN}}};
    // A key in More replaces the one above it, and a new key such as ShopVideosPerDay is added.
    // The merge must come before the dump on the next line.
    config.update(settings.More);
    std::ofstream(m_configFile) << config.dump();
}

CloudProcess::~CloudProcess()
{
    Kill();
}

bool CloudProcess::Start()
{
    // m_prepared is set only after both commands succeeded, so a restart skips them and a failed
    // first Start tries them again. The records are not loaded when the migration failed.
    if (!m_prepared && !(_admin("migrate") &&
                         _admin("load-difficulties --dir \"" STARHAUL_SOURCE_DIR "/resources/difficulty\"")))
        return false;
    m_prepared = true;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Appending keeps the output of the admin commands and of earlier runs in the same log across
    // restarts.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, m_logFile.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    // argv wants writable char pointers, so the arguments live in named strings that last until
    // posix_spawn returns.
    std::string binary = STARHAUL_CLOUD_BINARY, serve = "serve", option = "--config";
    char* argv[] = {binary.data(), serve.data(), option.data(), m_configFile.data(), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
    {
        m_error = "cannot start " + binary;
        return false;
    }
    // Stored before the wait below, so that the destructor also ends a child that never answered.
    m_pid = pid;
    // Ready when it answers; a service that does not within ten seconds is broken.
    auto client = Client();
    // 500 tries with 20 ms between them make the ten seconds while connections are refused at
    // once; slow requests lengthen the wait.
    for (int attempt = 0; attempt < 500; ++attempt)
    {
        if (auto answer = client->Get("/health"); answer && answer->status == 200)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    m_error = "the service did not answer; see " + m_logFile;
    return false;
}

void CloudProcess::Kill()
{
    // Without this guard kill would get -1, which signals every process the user may signal.
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

int CloudProcess::Terminate()
{
    if (m_pid <= 0)
        return -1;
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    // A child ended by a signal has no exit status and gives -1, the same as when none was
    // running.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::unique_ptr<httplib::Client> CloudProcess::Client() const
{
    auto client = std::make_unique<httplib::Client>("127.0.0.1", m_port);
    client->set_connection_timeout(2);
    client->set_read_timeout(10);
    return client;
}

bool CloudProcess::_admin(const std::string& arguments)
{
    // The shell splits arguments into words, so a caller quotes any path inside them, as Start
    // does for --dir.
    const std::string command = "\"" STARHAUL_CLOUD_BINARY "\" " + arguments + " --config \"" + m_configFile +
                                "\" 2>>\"" + m_logFile + "\"";
    if (std::system(command.c_str()) != 0)
    {
        m_error = "starhaul-cloud " + arguments + " failed; see " + m_logFile;
        return false;
    }
    return true;
}

} // namespace cloudtest
