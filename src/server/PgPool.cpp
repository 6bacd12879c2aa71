#include "server/PgPool.h"

#include "server/CloudLog.h"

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
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    CloudLog::Info("database_notice", {{"message", text}});
}
} // namespace

PgResult& PgResult::operator=(PgResult&& other) noexcept
{
    if (this != &other)
    {
        PQclear(m_result);
        m_result = std::exchange(other.m_result, nullptr);
    }
    return *this;
}

PgResult::~PgResult()
{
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

PgPool::PgPool(std::string conninfo, std::size_t size, std::chrono::milliseconds waitLimit)
    : m_conninfo(std::move(conninfo)), m_size(size), m_waitLimit(waitLimit)
{}

PgPool::~PgPool() = default;

PgOutcome PgPool::Exec(const std::string& sql, const PgParams& params)
{
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const auto& param : params)
        values.push_back(param ? param->c_str() : nullptr);
    const int count = static_cast<int>(values.size());
    return _run([&](Connection& connection) {
        auto prepared = connection.Prepared.find(sql);
        if (prepared == connection.Prepared.end())
        {
            char name[32];
            std::snprintf(name, sizeof(name), "statement_%zu", connection.Prepared.size());
            PGresult* result = PQprepare(connection.Handle, name, sql.c_str(), count, nullptr);
            if (PQresultStatus(result) != PGRES_COMMAND_OK)
                return result; // refused or cut off: answered like a failed statement
            PQclear(result);
            prepared = connection.Prepared.emplace(sql, name).first;
        }
        return PQexecPrepared(connection.Handle, prepared->second.c_str(), count, values.data(), nullptr,
                              nullptr, 0);
    });
}

PgOutcome PgPool::ExecScript(const std::string& sql)
{
    return _run([&](Connection& connection) { return PQexec(connection.Handle, sql.c_str()); });
}

template <typename Send> PgOutcome PgPool::_run(Send send)
{
    PgOutcome outcome;
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        Lent connection = _acquire(outcome.Error);
        if (connection == nullptr)
        {
            outcome.Status = PgStatus::UNAVAILABLE;
            return outcome;
        }
        PGresult* raw = send(*connection);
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
            outcome.Error = PQresultErrorMessage(raw);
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
            outcome.Status = sqlState.rfind("08", 0) == 0 || sqlState.rfind("57P", 0) == 0
                                 ? PgStatus::UNAVAILABLE
                                 : PgStatus::FAILED;
        }
        if (PQtransactionStatus(connection->Handle) != PQTRANS_IDLE)
            PQclear(PQexec(connection->Handle, "ROLLBACK")); // never lend out a connection inside a failed script
        _release(std::move(connection));
        outcome.Result = PgResult(raw);
        return outcome;
    }
    return outcome;
}

PgPool::Lent PgPool::_acquire(std::string& error)
{
    {
        std::unique_lock lock(m_mutex);
        if (!m_returned.wait_for(lock, m_waitLimit, [this] { return !m_idle.empty() || m_open < m_size; }))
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
    Lent connection = _connect(error);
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

PgPool::Lent PgPool::_connect(std::string& error) const
{
    auto connection = std::make_unique<Connection>();
    connection->Handle = PQconnectdb(m_conninfo.c_str());
    if (PQstatus(connection->Handle) != CONNECTION_OK)
    {
        error = PQerrorMessage(connection->Handle);
        return nullptr;
    }
    PQsetNoticeProcessor(connection->Handle, _logNotice, nullptr);
    return connection;
}

} // namespace cloud
