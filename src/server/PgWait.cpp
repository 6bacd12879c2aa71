#include "server/PgWait.h"

#include <cerrno>
#include <poll.h>

namespace cloud
{

bool PgWait::_await(PGconn* connection, bool write, Clock::time_point deadline)
{
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd ready{PQsocket(connection), static_cast<short>(write ? POLLOUT | POLLIN : POLLIN), 0};
        const int polled = poll(&ready, 1, static_cast<int>(left));
        if (polled > 0)
            return true;
        if (polled < 0 && errno != EINTR)
            return true; // let libpq find and report the socket's fault
    }
}

PGconn* PgWait::Connect(const std::string& conninfo, Clock::time_point deadline, std::string& error)
{
    PGconn* connection = PQconnectStart(conninfo.c_str());
    if (connection == nullptr)
    {
        error = "out of memory";
        return nullptr;
    }
    PostgresPollingStatusType polling = PGRES_POLLING_WRITING;
    while (PQstatus(connection) != CONNECTION_BAD && polling != PGRES_POLLING_OK &&
           polling != PGRES_POLLING_FAILED)
    {
        if (!_await(connection, polling == PGRES_POLLING_WRITING, deadline))
        {
            error = "the database did not accept a connection in time";
            PQfinish(connection);
            return nullptr;
        }
        polling = PQconnectPoll(connection);
    }
    if (PQstatus(connection) != CONNECTION_OK)
    {
        error = PQerrorMessage(connection);
        PQfinish(connection);
        return nullptr;
    }
    PQsetnonblocking(connection, 1); // sending never blocks either: Result waits with the deadline
    return connection;
}

PGresult* PgWait::Result(PGconn* connection, Clock::time_point deadline, bool& timedOut)
{
    timedOut = false;
    // What libpq could not send at once goes out as the socket takes it.
    // (libpq asks to read meanwhile too, so that a server sending back never stalls it).
    for (int flushed = PQflush(connection); flushed == 1; flushed = PQflush(connection))
    {
        if (!_await(connection, true, deadline))
        {
            timedOut = true;
            return nullptr;
        }
        if (PQconsumeInput(connection) == 0)
            break;
    }
    PGresult* last = nullptr;
    for (;;)
    {
        while (PQisBusy(connection))
        {
            if (!_await(connection, false, deadline))
            {
                PQclear(last);
                timedOut = true;
                return nullptr;
            }
            if (PQconsumeInput(connection) == 0)
                break; // the connection broke: PQgetResult reports it
        }
        PGresult* next = PQgetResult(connection);
        if (next == nullptr)
            break;
        PQclear(last);
        last = next;
        if (PQstatus(connection) == CONNECTION_BAD)
            break;
    }
    return last;
}

} // namespace cloud
