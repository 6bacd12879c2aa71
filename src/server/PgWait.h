// libpq's calls with a deadline: a database that stops answering (its machine frozen, a
// network that drops packets silently) costs a request at most its deadline, never the
// whole time until the kernel gives up on the connection.
#pragma once

#include <libpq-fe.h>

#include <chrono>
#include <string>

namespace cloud
{

class PgWait
{
public:
    using Clock = std::chrono::steady_clock;

    // Opens a connection by deadline, in non-blocking mode; null with error set otherwise.
    static PGconn* Connect(const std::string& conninfo, Clock::time_point deadline, std::string& error);
    // The last result of the query sent on connection (PQsend*), by deadline; null with
    // timedOut set when the deadline passed first (the connection is then unusable).
    static PGresult* Result(PGconn* connection, Clock::time_point deadline, bool& timedOut);

private:
    // Waits until the connection's socket is readable (or, with write, either); false at the deadline.
    static bool _await(PGconn* connection, bool write, Clock::time_point deadline);
};

} // namespace cloud
