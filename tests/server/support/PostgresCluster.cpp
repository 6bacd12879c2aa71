/*
 * Drives a temporary PostgreSQL cluster by running shell functions from a script, each given the
 * cluster's folder. An empty m_folder means the folder could not be made: Create then fails and
 * the destructor has nothing to do. Stop and Start can be called in between, as the data stays
 * until destruction.
 */
#include "support/PostgresCluster.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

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
    // mkdtemp writes the chosen name into pattern itself.
    if (mkdtemp(pattern) != nullptr)
        m_folder = pattern;
}

PostgresCluster::~PostgresCluster()
{
    if (m_folder.empty())
        return;
    // The server must stop before its files are removed; the error_code overload then keeps a
    // failed removal from throwing out of the destructor.
    Stop();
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
    // A host that begins with a slash is taken by libpq as a socket directory.
    return "host=" + m_folder + "/pg/socket dbname=starhaul user=starhaul";
}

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

} // namespace cloudtest
