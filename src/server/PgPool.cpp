#include "server/PgPool.h"

#include "server/CloudLog.h"
#include "server/PgWait.h"

#include <cstdio>
#include <utility>

namespace cloud
{
namespace
{
constexpr const char* READ_ONLY_TRANSACTION = "25006";

// The database's notices ("relation already exists, skipping") join the structured log
// instead of libpq's plain lines on stderr.
void _logNotice(void*, const char* message)
{
    std::string text = message;
    // libpq ends its notices with a newline, which the log entry does not need.
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    CloudLog::Info("database_notice", {{"message", text}});
}
} // namespace

PgResult& PgResult::operator=(PgResult&& other) noexcept
{
    if (this != &other)
    {
        // Frees the result held so far before taking over the other; the self-check above keeps it
        // from freeing the one it should keep.
        PQclear(m_result);
        m_result = std::exchange(other.m_result, nullptr);
    }
    return *this;
}

PgResult::~PgResult()
{
    // PQclear accepts null, so an empty or moved-from result needs no test.
    PQclear(m_result);
}

int PgResult::Rows() const
{
    return m_result == nullptr ? 0 : PQntuples(m_result);
}

bool PgResult::IsNull(int row, int column) const
{
    return PQgetisnull(m_result, row, column) != 0;
}

// A database null and an empty text both come back empty; IsNull tells them apart.
std::string PgResult::Text(int row, int column) const
{
    if (IsNull(row, column))
        return {};
    return std::string(PQgetvalue(m_result, row, column),
                       static_cast<std::size_t>(PQgetlength(m_result, row, column)));
}

PgPool::Connection::~Connection()
{
    PQfinish(Handle);
}

PgPool::PgPool(std::string conninfo, std::size_t size, std::chrono::milliseconds waitLimit,
               std::chrono::milliseconds statementLimit)
    : m_conninfo(std::move(conninfo)), m_size(size), m_waitLimit(waitLimit), m_statementLimit(statementLimit)
{}

PgPool::~PgPool() = default;

PgOutcome PgPool::Exec(const std::string& sql, const PgParams& params,
                       std::optional<std::chrono::milliseconds> limit)
{
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const auto& param : params)
        values.push_back(param ? param->c_str() : nullptr);
    const int count = static_cast<int>(values.size());
    return _run(
        [&](Connection& connection, Clock::time_point deadline, bool& timedOut) -> PGresult* {
            auto prepared = connection.Prepared.find(sql);
            if (prepared == connection.Prepared.end())
            {
                char name[32];
                std::snprintf(name, sizeof(name), "statement_%zu", connection.Prepared.size());
                if (PQsendPrepare(connection.Handle, name, sql.c_str(), count, nullptr) != 1)
                    return nullptr;
                PGresult* result = PgWait::Result(connection.Handle, deadline, timedOut);
                if (timedOut || PQresultStatus(result) != PGRES_COMMAND_OK)
                    return result; // refused or cut off: answered like a failed statement
                PQclear(result);
                prepared = connection.Prepared.emplace(sql, name).first;
            }
            if (PQsendQueryPrepared(connection.Handle, prepared->second.c_str(), count, values.data(),
                                    nullptr, nullptr, 0) != 1)
                return nullptr;
            return PgWait::Result(connection.Handle, deadline, timedOut);
        },
        limit);
}

PgOutcome PgPool::ExecScript(const std::string& sql)
{
    return _run([&](Connection& connection, Clock::time_point deadline, bool& timedOut) -> PGresult* {
        if (PQsendQuery(connection.Handle, sql.c_str()) != 1)
            return nullptr;
        return PgWait::Result(connection.Handle, deadline, timedOut);
    });
}

template <typename Send> PgOutcome PgPool::_run(Send send, std::optional<std::chrono::milliseconds> limit)
{
    const auto start = Clock::now();
    const auto waitDeadline = start + (limit ? *limit : m_waitLimit);
    PgOutcome outcome;
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        Lent connection = _acquire(waitDeadline, outcome.Error);
        if (connection == nullptr)
        {
            outcome.Status = PgStatus::UNAVAILABLE;
            return outcome;
        }
        const auto deadline = limit ? start + *limit : Clock::now() + m_statementLimit;
        bool timedOut = false;
        PGresult* raw = send(*connection, deadline, timedOut);
        if (timedOut)
        {
            // Its answer may still come, to a connection nobody reads: drop it. A write
            // given up on here may yet be applied; its retry carries the same number.
            outcome.Error = "the database did not answer in time";
            outcome.Status = PgStatus::UNAVAILABLE;
            PQclear(raw);
            _release(nullptr);
            return outcome;
        }
        if (PQstatus(connection->Handle) == CONNECTION_BAD)
        {
            PQclear(raw);
            outcome.Error = PQerrorMessage(connection->Handle);
            outcome.Status = PgStatus::UNAVAILABLE;
            _release(nullptr);
            continue; // a connection that broke since its last use: reopen once
        }
        const ExecStatusType status = PQresultStatus(raw);
        if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
            outcome.Status = PgStatus::OK;
        else
        {
            // Classes 08 (connection) and 57P (shutting down, starting up) mean "try later".
            const char* state = PQresultErrorField(raw, PG_DIAG_SQLSTATE);
            const std::string sqlState = state == nullptr ? "" : state;
            outcome.Error = raw != nullptr ? PQresultErrorMessage(raw) : PQerrorMessage(connection->Handle);
            if (sqlState == READ_ONLY_TRANSACTION)
            {
                // The node this connection reaches was a primary and is a standby now (a
                // failover happened): nothing was applied, so a new connection, which the
                // connection string's target_session_attrs steers to the primary of now,
                // tries once more.
                PQclear(raw);
                outcome.Status = PgStatus::UNAVAILABLE;
                _release(nullptr);
                continue;
            }
            // 57014: the statement ran past the database's own statement_timeout.
            outcome.Status =
                sqlState.rfind("08", 0) == 0 || sqlState.rfind("57P", 0) == 0 || sqlState == "57014"
                    ? PgStatus::UNAVAILABLE
                    : PgStatus::FAILED;
        }
        if (PQtransactionStatus(connection->Handle) != PQTRANS_IDLE)
        {
            // Never lend out a connection inside a failed script.
            bool rollbackTimedOut = false;
            if (PQsendQuery(connection->Handle, "ROLLBACK") == 1)
                PQclear(PgWait::Result(connection->Handle, deadline, rollbackTimedOut));
            if (rollbackTimedOut || PQtransactionStatus(connection->Handle) != PQTRANS_IDLE)
                connection.reset();
        }
        _release(std::move(connection));
        outcome.Result = PgResult(raw);
        return outcome;
    }
    return outcome;
}

PgPool::Lent PgPool::_acquire(Clock::time_point deadline, std::string& error)
{
    {
        std::unique_lock lock(m_mutex);
        if (!m_returned.wait_until(lock, deadline, [this] { return !m_idle.empty() || m_open < m_size; }))
        {
            error = "no database connection came free in time";
            return nullptr;
        }
        if (!m_idle.empty())
        {
            Lent connection = std::move(m_idle.back());
            m_idle.pop_back();
            return connection;
        }
        ++m_open; // a new connection is made outside the lock
    }
    Lent connection = _connect(std::min(deadline, Clock::now() + m_statementLimit), error);
    if (connection == nullptr)
        _release(nullptr);
    return connection;
}

void PgPool::_release(Lent connection)
{
    {
        std::lock_guard lock(m_mutex);
        if (connection != nullptr)
            m_idle.push_back(std::move(connection));
        else
            --m_open;
    }
    m_returned.notify_one();
}

PgPool::Lent PgPool::_connect(Clock::time_point deadline, std::string& error) const
{
    auto connection = std::make_unique<Connection>();
    connection->Handle = PgWait::Connect(m_conninfo, deadline, error);
    if (connection->Handle == nullptr)
        return nullptr;
    PQsetNoticeProcessor(connection->Handle, _logNotice, nullptr);
    // The database gives up on a statement by itself too (a lock waited on, a plan gone
    // wrong), so that its work stops when the service stops waiting for it.
    const std::string limit = "SET statement_timeout = " + std::to_string(m_statementLimit.count());
    bool timedOut = false;
    PGresult* set = PQsendQuery(connection->Handle, limit.c_str()) == 1
                        ? PgWait::Result(connection->Handle, deadline, timedOut)
                        : nullptr;
    const bool applied = set != nullptr && PQresultStatus(set) == PGRES_COMMAND_OK;
    PQclear(set);
    if (!applied)
    {
        error = timedOut ? "the database did not answer in time" : PQerrorMessage(connection->Handle);
        return nullptr;
    }
    return connection;
}

} // namespace cloud
