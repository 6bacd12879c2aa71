/*
 * Makes a temporary PostgreSQL cluster and drives it, through shell functions run by bash and
 * through signals sent straight to its processes. The constructor only makes the folder; Create
 * then runs pg_init and pg_start for it, and the socket, the pid file and the log are all found by
 * paths under it. An empty m_folder means that mkdtemp failed: Create then returns false and the
 * destructor does nothing.
 */
#include "support/PostgresCluster.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace cloudtest
{
namespace
{
const char* _pgBin()
{
    const char* bin = std::getenv("PG_BIN");
    return bin != nullptr ? bin : "/usr/lib/postgresql/15/bin";
}
} // namespace

bool PostgresCluster::Available()
{
    return access((std::string(_pgBin()) + "/initdb").c_str(), X_OK) == 0 &&
           access((std::string(_pgBin()) + "/pg_ctl").c_str(), X_OK) == 0;
}

PostgresCluster::PostgresCluster()
{
    char pattern[] = "/tmp/starhaul-cloud-test-XXXXXX";
    if (mkdtemp(pattern) != nullptr)
        m_folder = pattern;
}

PostgresCluster::~PostgresCluster()
{
    if (m_folder.empty())
        return;
    // The server is stopped before its files are removed. The result is not checked, since a test
    // may have stopped the cluster already.
    Stop();
    // With an error_code, remove_all reports a file it cannot delete there and does not throw out
    // of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

bool PostgresCluster::Create()
{
    return !m_folder.empty() && _run("pg_init") && Start();
}

bool PostgresCluster::Start()
{
    return _run("pg_start");
}

bool PostgresCluster::Stop()
{
    return _run("pg_stop");
}

std::string PostgresCluster::Conninfo() const
{
    return "host=" + m_folder + "/pg/socket dbname=starhaul user=starhaul";
}

// Each call sources the script in a new bash, so nothing carries over from one function to the
// next but what is in the folder.
bool PostgresCluster::_run(const std::string& function)
{
    // The folder comes from mkdtemp: letters, digits, '/' and '-' only.
    const std::string command = "bash -c 'source \"" STARHAUL_SOURCE_DIR "/scripts/cloud-postgres.sh\" && " +
                                function + " \"" + m_folder + "\"' >>\"" + m_folder + "/cluster.log\" 2>&1";
    if (std::system(command.c_str()) != 0)
    {
        m_error = function + " failed; see " + m_folder + "/cluster.log";
        return false;
    }
    return true;
}

bool PostgresCluster::Freeze()
{
    return _signalAll(SIGSTOP);
}

// A stopped process keeps its /proc entry and its parent, so the scan in _signalAll finds the
// frozen processes again.
bool PostgresCluster::Thaw()
{
    return _signalAll(SIGCONT);
}

bool PostgresCluster::_signalAll(int signal)
{
    // The first line of postmaster.pid is the process id of the postmaster.
    std::ifstream pidFile(m_folder + "/pg/data/postmaster.pid");
    pid_t postmaster = 0;
    if (!(pidFile >> postmaster) || postmaster <= 0)
    {
        m_error = "the cluster does not run";
        return false;
    }
    // The postmaster and its children (the backends, the writer, the WAL writer...).
    std::vector<pid_t> processes{postmaster};
    for (const auto& entry : std::filesystem::directory_iterator("/proc"))
    {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // Entries that are not processes, and processes that ended since the listing, give no line
        // here.
        if (!std::getline(stat, line))
            continue;
        // The line is "pid (name) state parent ...", and the name may itself hold spaces or
        // parentheses, so the cut is at the last ')'. For "812 (postgres) S 790 ..." the rest is
        // "S 790 ...", which gives parent 790.
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        char state = 0;
        pid_t parent = 0;
        if (fields >> state >> parent && parent == postmaster)
            processes.push_back(static_cast<pid_t>(std::stol(entry.path().filename().string())));
    }
    for (const pid_t process : processes)
        kill(process, signal);
    return true;
}

} // namespace cloudtest
