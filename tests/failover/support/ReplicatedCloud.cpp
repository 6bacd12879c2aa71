/*
 * Drives a replicated cloud for the failover tests by running shell scripts against one temporary
 * folder. The constructor makes the folder, Start picks ports and brings the cloud up, and the
 * node calls then act on it by passing the same folder to cloud-node. Every script goes through
 * _run, which turns the exit status into a bool and keeps the reason for a failure in m_error. The
 * destructor takes the cloud down before deleting the folder.
 */
#include "support/ReplicatedCloud.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <filesystem>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <unistd.h>

namespace failovertest
{
namespace
{
const std::string SCRIPTS = STARHAUL_SOURCE_DIR "/scripts/";

// Whether nobody listens on the loopback port now.
bool _portFree(int port)
{
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool free = bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(probe);
    return free;
}

// The first of count free consecutive loopback ports, from a random start so that test
// programs running at once seldom meet.
int _freePorts(int count)
{
    std::mt19937 generator(std::random_device{}());
    std::uniform_int_distribution<int> start(20000, 40000);
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        // With count 3 and a start of 40000 the ports tried are 40000 to 40002, so the cast to 16
        // bits in _portFree loses nothing. The sockets are closed again, so the ports are free
        // when tested but not reserved.
        const int first = start(generator);
        bool free = true;
        for (int port = first; port < first + count && free; ++port)
            free = _portFree(port);
        if (free)
            return first;
    }
    return 0;
}
} // namespace

std::string ReplicatedCloud::Missing()
{
    for (const char* program : {"/usr/bin/pg_autoctl", "/usr/lib/postgresql/15/bin/initdb"})
        if (access(program, X_OK) != 0)
            return std::string(program) + " is not installed (scripts/install-deps installs "
                                          "postgresql-15 and postgresql-15-auto-failover)";
    return {};
}

ReplicatedCloud::ReplicatedCloud()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "starhaul-failover-XXXXXX").string();
    // mkdtemp replaces the X's in place, hence the writable string. On failure m_folder stays
    // empty, which Start and the destructor both test.
    if (mkdtemp(pattern.data()) != nullptr)
        m_folder = pattern;
}

ReplicatedCloud::~ReplicatedCloud()
{
    if (m_folder.empty())
        return;
    // Must come before the removal, as the script is given the folder and _run writes its log
    // there. It runs even when Start failed, so a half-made cloud is taken down too.
    _run(SCRIPTS + "cloud-down '" + m_folder + "'");
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

bool ReplicatedCloud::Start()
{
    if (m_folder.empty())
    {
        m_error = "no temporary folder";
        return false;
    }
    m_port = _freePorts(1);
    m_databasePort = _freePorts(3);
    return _run("REPLICAS=1 PG_PORT=" + std::to_string(m_databasePort) + " CLOUD_BINARY='" STARHAUL_CLOUD_BINARY
                "' " + SCRIPTS + "cloud-up '" + m_folder + "' " + std::to_string(m_port));
}

std::string ReplicatedCloud::Primary() const
{
    std::string output;
    _run(SCRIPTS + "cloud-node '" + m_folder + "' primary", &output);
    while (!output.empty() && (output.back() == '\n' || output.back() == ' '))
        output.pop_back();
    // One line is a node's name, several are no single answer: "node1\n" gives "node1", while
    // "node1\nnode2\n" gives an empty string.
    return output.find('\n') == std::string::npos ? output : std::string();
}

std::string ReplicatedCloud::States() const
{
    std::string output;
    _run(SCRIPTS + "cloud-node '" + m_folder + "' states", &output);
    return output;
}

bool ReplicatedCloud::Kill(const std::string& node) const
{
    return _run(SCRIPTS + "cloud-node '" + m_folder + "' kill " + node);
}

bool ReplicatedCloud::StartNode(const std::string& node) const
{
    return _run(SCRIPTS + "cloud-node '" + m_folder + "' start " + node);
}

bool ReplicatedCloud::Settle(int seconds) const
{
    return _run(SCRIPTS + "cloud-node '" + m_folder + "' settle " + std::to_string(seconds));
}

std::unique_ptr<httplib::Client> ReplicatedCloud::Client() const
{
    auto client = std::make_unique<httplib::Client>("127.0.0.1", m_port);
    client->set_connection_timeout(2);
    client->set_read_timeout(30);
    client->set_keep_alive(true);
    return client;
}

// Runs a shell command of our own (its words are our folder and numbers), its standard
// output into output when given; the error stream goes to the folder's log, whose last
// lines become Error on failure.
bool ReplicatedCloud::_run(const std::string& command, std::string* output) const
{
    const std::string log = m_folder + "/commands.log";
    FILE* pipe = popen((command + " 2>>'" + log + "'").c_str(), "r");
    if (pipe == nullptr)
    {
        m_error = "cannot run " + command;
        return false;
    }
    std::array<char, 4096> buffer{};
    std::string text;
    // Reads until the pipe closes, so a command with much output cannot block on a full pipe
    // before pclose waits for it.
    while (const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe))
        text.append(buffer.data(), read);
    const int status = pclose(pipe);
    if (output != nullptr)
        *output = text;
    // Output is handed over even on failure, and success leaves an earlier m_error in place.
    if (status == 0)
        return true;
    std::ifstream file(log);
    std::deque<std::string> tail;
    for (std::string line; std::getline(file, line);)
    {
        tail.push_back(line);
        // The 21st line pushes out the first. All commands append to the same log, so the tail can
        // hold lines from earlier ones.
        if (tail.size() > 20)
            tail.pop_front();
    }
    m_error = command + " failed:";
    for (const std::string& line : tail)
        m_error += "\n  " + line;
    return false;
}

} // namespace failovertest
