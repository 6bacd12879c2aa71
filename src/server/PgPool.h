// A fixed-size pool of libpq connections to the one database every instance shares.
// Statements always take their parameters bound: no outside text is ever spliced into SQL.
// Connections are opened on first need; one found broken (the database restarted, the
// network dropped, the primary died) or reaching a node that has become a standby is
// reopened and its statement tried once more, which is safe because every statement the
// service sends is one atomic call whose repeat is recognised (a write carries its
// sequence number). With a primary and standbys, the connection string names
// every node and target_session_attrs picks the one to use (libpq tries them in turn).
// Each connection prepares a statement the first time it runs it and afterwards only binds
// and executes it: the database parses and plans the service's few statements once per
// connection, not once per request. Every wait on the database (a connection opened, a
// statement prepared or run) has a deadline (PgWait); a connection whose answer did not
// come in time is closed, never lent again.
#pragma once

#include <libpq-fe.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace cloud
{

// Owns one PGresult.
class PgResult
{
public:
    PgResult() = default;
    explicit PgResult(PGresult* result) : m_result(result) {}
    PgResult(PgResult&& other) noexcept : m_result(std::exchange(other.m_result, nullptr)) {}
    PgResult& operator=(PgResult&& other) noexcept;
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;
    ~PgResult();

    int Rows() const;
    bool IsNull(int row, int column) const;
    std::string Text(int row, int column) const; // empty for NULL

private:
    PGresult* m_result = nullptr;
};

enum class PgStatus
{
    OK,
    UNAVAILABLE, // no connection could be made or kept: the client should retry later
    FAILED,      // the database refused the statement
};

struct PgOutcome
{
    PgStatus Status = PgStatus::FAILED;
    PgResult Result;
    std::string Error; // the database's message when not OK
};

using PgParams = std::vector<std::optional<std::string>>; // nullopt binds SQL NULL

class PgPool
{
public:
    // size: the most connections open at once; waitLimit: how long a request waits for one;
    // statementLimit: how long a statement (and opening a connection for it) may take
    // before the request gives up on the database (the connection is then dropped).
    PgPool(std::string conninfo, std::size_t size,
           std::chrono::milliseconds waitLimit = std::chrono::milliseconds(5000),
           std::chrono::milliseconds statementLimit = std::chrono::milliseconds(5000));
    ~PgPool();
    PgPool(const PgPool&) = delete;
    PgPool& operator=(const PgPool&) = delete;

    // Runs one statement with its parameters bound as text, within limit when given
    // (waiting for a connection included), else within the pool's limits.
    PgOutcome Exec(const std::string& sql, const PgParams& params,
                   std::optional<std::chrono::milliseconds> limit = std::nullopt);
    // Runs a script of several statements that takes no outside input (the schema).
    PgOutcome ExecScript(const std::string& sql);

private:
    using Clock = std::chrono::steady_clock;
    struct Connection
    {
        PGconn* Handle = nullptr;
        std::unordered_map<std::string, std::string> Prepared; // statement text -> its name here
        ~Connection();
    };
    using Lent = std::unique_ptr<Connection>;

    // send(connection, deadline, timedOut) sends the statement and returns its result
    // (PgWait::Result), or null with timedOut set when the deadline passed first.
    template <typename Send>
    PgOutcome _run(Send send, std::optional<std::chrono::milliseconds> limit = std::nullopt);
    Lent _acquire(Clock::time_point deadline, std::string& error);
    void _release(Lent connection); // nullptr: the lent connection was closed
    Lent _connect(Clock::time_point deadline, std::string& error) const;

    std::string m_conninfo;
    std::size_t m_size;
    std::chrono::milliseconds m_waitLimit;
    std::chrono::milliseconds m_statementLimit;
    std::mutex m_mutex;
    std::condition_variable m_returned;
    std::vector<Lent> m_idle;
    std::size_t m_open = 0; // connections lent out or idle
};

} // namespace cloud
