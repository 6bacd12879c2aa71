// A throwaway PostgreSQL 15 cluster for the service's tests: made in a temporary folder
// by the same shell functions as `make cloud-up` (scripts/cloud-postgres.sh), reached
// through a Unix socket in that folder, removed at the end. As root it runs as the
// postgres user, since PostgreSQL refuses root.
#pragma once

#include <string>

namespace cloudtest
{

class PostgresCluster
{
public:
    // True when the PostgreSQL 15 programs are installed.
    static bool Available();

    PostgresCluster();
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // Makes and starts the cluster; false (with the reason in Error) when that failed.
    bool Create();
    bool Start();
    bool Stop();
    // SIGSTOP / SIGCONT to every process of the cluster: a database machine that froze
    // and came back, its connections open and silent meanwhile.
    bool Freeze();
    bool Thaw();

    const std::string& Folder() const { return m_folder; }
    std::string Conninfo() const;
    const std::string& Error() const { return m_error; }

private:
    bool _run(const std::string& function);
    bool _signalAll(int signal);

    std::string m_folder;
    std::string m_error;
};

} // namespace cloudtest
