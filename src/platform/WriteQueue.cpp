/*
 * Keeps writes in issue order twice, in a deque and in an SQLite table keyed by sequence number,
 * and lets them go from the front only. Open must come first: it makes the tables and loads rows,
 * client id and last number. Push then numbers, saves and appends. Writes leave through Drain,
 * whose callback forgets the row itself, or through SecuredHead followed by PopHead. An entry's
 * Saved flag tells whether a row stands behind it, and _save is where a number may still change.
 */
#include "platform/WriteQueue.h"

#include "engine/core/Log.h"
#include "platform/RandomHex.h"
#include "platform/SqlStatement.h"
#include "platform/SqlTransaction.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace platform
{
namespace
{
constexpr std::size_t M_CLIENT_ID_BYTES = 16;

bool _saveState(sqlite3* db, const std::string& table, const char* name, const std::string& value)
{
    SqlStatement upsert(db, "INSERT OR REPLACE INTO " + table + "_state(name, value) VALUES(?1, ?2)");
    upsert.Bind(1, name).Bind(2, value);
    return upsert.Run();
}

// The file's last number only ever grows: another game on the same file may have handed
// out numbers past this one's, and lowering it would give those numbers out again.
bool _raiseLastSeq(sqlite3* db, const std::string& table, std::int64_t seq)
{
    // The values are stored as text but compared as integers: with \"9\" stored and 10 given, a
    // text comparison would keep 9. With 12 stored and 10 given, 12 stays.
    SqlStatement upsert(db, "INSERT INTO " + table +
                                "_state(name, value) VALUES('last_seq', ?1) "
                                "ON CONFLICT(name) DO UPDATE SET value = "
                                "CAST(max(CAST(value AS INTEGER), CAST(excluded.value AS INTEGER)) AS TEXT)");
    upsert.Bind(1, std::to_string(seq));
    return upsert.Run();
}
} // namespace

WriteQueue::WriteQueue(std::string table, std::string reservePath)
    : m_table(std::move(table)), m_reserve(std::move(reservePath))
{}

void WriteQueue::Open(sqlite3* db)
{
    m_entries.clear();
    if (!db)
        return; // the store's file could not be opened (logged): no reserve beside it either
    SqlStatement createQueue(
        db, "CREATE TABLE IF NOT EXISTS " + m_table +
                "(seq INTEGER PRIMARY KEY NOT NULL, path TEXT NOT NULL, value TEXT NOT NULL)");
    SqlStatement createState(db, "CREATE TABLE IF NOT EXISTS " + m_table +
                                     "_state(name TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)");
    if (!createQueue.Run() || !createState.Run())
        engine::Log::Error("[WriteQueue.Open] Cannot create the write queue: " +
                           (createQueue.Failed() ? createQueue.Error() : createState.Error()));

    SqlStatement state(db, "SELECT name, value FROM " + m_table + "_state");
    while (state.Step())
    {
        // The last number has its own record because landed writes leave no row: with an empty
        // queue the rows alone would start the numbers at 1 again.
        if (state.Text(0) == "client_id")
            m_clientId = state.Text(1);
        else if (state.Text(0) == "last_seq")
            m_lastSeq = std::max<std::int64_t>(m_lastSeq, std::atoll(state.Text(1).c_str()));
    }
    SqlStatement rows(db, "SELECT seq, path, value FROM " + m_table + " ORDER BY seq");
    while (rows.Step())
    {
        m_entries.push_back({rows.Int64(0), rows.Text(1), rows.Text(2), true});
        m_lastSeq = std::max(m_lastSeq, rows.Int64(0));
    }
    if (rows.Failed())
        engine::Log::Error("[WriteQueue.Open] Cannot read the waiting writes: " + rows.Error());
    m_savedSeq = m_lastSeq;
    m_clientIdSaved = !m_clientId.empty();
    if (!m_clientIdSaved)
    {
        m_clientId = RandomHex(M_CLIENT_ID_BYTES);
        // A failed save is not fatal here: the new id stays in memory, and SecureHeadSeq tries to
        // save it again before any number counts as secured.
        m_clientIdSaved = _saveState(db, m_table, "client_id", m_clientId);
    }
    m_pending = m_entries.size();
    m_reserve.Take();
    if (!m_entries.empty())
        engine::Log::Info("[WriteQueue.Open] " + std::to_string(m_entries.size()) +
                          " writes from an earlier run wait to land");
}

bool WriteQueue::Push(sqlite3* db, std::string path, std::string value)
{
    // Older unsaved writes go first and keep their numbers. If 5 is unsaved and 6 is saved, moving
    // 5 to 7 would load it behind 6 at the next Open.
    for (Entry& waiting : m_entries)
        if (!waiting.Saved)
            _save(db, waiting, false);
    Entry entry{++m_lastSeq, std::move(path), std::move(value), false};
    const bool newest = m_entries.empty() || m_entries.back().Saved;
    bool saved = _save(db, entry, newest);
    if (!saved && m_reserve.Release())
    {
        for (Entry& waiting : m_entries)
            if (!waiting.Saved)
                _save(db, waiting, false);
        saved = _save(db, entry, newest);
    }
    if (!saved)
        engine::Log::Error("[WriteQueue.Push] The write at \"" + entry.Path +
                           "\" is held in memory only until the store's file takes it");
    // Appended even when unsaved, so the deque holds the issue order whatever the file could take.
    m_entries.push_back(std::move(entry));
    m_pending = m_entries.size();
    return saved;
}

std::size_t WriteQueue::Drain(sqlite3* db, const Apply& apply)
{
    std::size_t done = 0;
    // Stops at the first RETRY_LATER, so that no later write overtakes an earlier one. Only the
    // entry in memory is dropped here.
    while (!m_entries.empty() && apply(db, m_entries.front()) != Outcome::RETRY_LATER)
    {
        m_entries.pop_front();
        ++done;
    }
    m_pending = m_entries.size();
    return done;
}

std::optional<WriteQueue::Entry> WriteQueue::SecuredHead(sqlite3* db)
{
    if (!SecureHeadSeq(db))
        return std::nullopt;
    // Copied after the securing, which may have given the head a new number.
    return m_entries.front();
}

bool WriteQueue::PopHead(sqlite3* db, std::string& error)
{
    if (m_entries.empty())
        return true;
    const bool forgotten = Forget(db, m_entries.front(), error);
    // Dropped from memory even when the row could not be deleted; the next Open then loads that
    // row again under the same number.
    m_entries.pop_front();
    m_pending = m_entries.size();
    return forgotten;
}

bool WriteQueue::Forget(sqlite3* db, const Entry& entry, std::string& error)
{
    // An unsaved entry has no row, and another connection may have used its number: deleting by
    // seq could remove that other write.
    if (!entry.Saved)
        return true;
    SqlStatement remove(db, "DELETE FROM " + m_table + " WHERE seq = ?1");
    remove.Bind(1, entry.Seq);
    if (remove.Run())
        return true;
    error = remove.Error();
    return false;
}

bool WriteQueue::SecureHeadSeq(sqlite3* db)
{
    if (m_entries.empty())
        return false;
    if (!m_clientIdSaved)
        m_clientIdSaved = _saveState(db, m_table, "client_id", m_clientId);
    if (!m_clientIdSaved)
        return false;
    Entry& head = m_entries.front();
    // A saved head needs a write only when its number is above the last one the file is known to
    // hold.
    if (head.Saved)
        return head.Seq <= m_savedSeq || _saveLastSeq(db);
    // Its number was handed out while the file could not take it, so another game on the
    // same file may have given the same number to a write of its own since: the write goes
    // into the file first, taking the next free number unless a saved write follows it.
    const bool newest =
        std::none_of(m_entries.begin() + 1, m_entries.end(), [](const Entry& later) { return later.Saved; });
    return _save(db, head, newest);
}

bool WriteQueue::StillWaiting(sqlite3* db, const Entry& entry)
{
    if (!entry.Saved)
        return true;
    SqlStatement select(db, "SELECT 1 FROM " + m_table + " WHERE seq = ?1");
    select.Bind(1, entry.Seq);
    // A failed read counts as waiting: only a query that ran and found no row shows that the write
    // has landed elsewhere.
    return select.Step() || select.Failed();
}

// Puts the row and the last number into the file in one transaction, so neither is there without
// the other. With newest false the number is fixed, and the plain INSERT fails if it is taken
// rather than overwrite the row.
bool WriteQueue::_save(sqlite3* db, Entry& entry, bool newest)
{
    SqlTransaction transaction(db);
    if (!transaction.Begun())
        return false;
    if (newest)
    {
        // Another connection on the file (a second game on the same data folder) may have
        // numbered writes since: the newest write takes the next number, so that none is
        // overwritten and the file keeps the issue order.
        SqlStatement last(db, "SELECT max(coalesce((SELECT CAST(value AS INTEGER) FROM " + m_table +
                                  "_state WHERE name = 'last_seq'), 0), coalesce((SELECT max(seq) FROM " +
                                  m_table + "), 0))");
        if (last.Step() && last.Int64(0) >= entry.Seq)
        {
            // For example, entry 6 with 8 as the file's highest number becomes 9, and m_lastSeq
            // follows, so that the next Push hands out 10.
            entry.Seq = last.Int64(0) + 1;
            m_lastSeq = std::max(m_lastSeq, entry.Seq);
        }
    }
    SqlStatement insert(db, "INSERT INTO " + m_table + "(seq, path, value) VALUES(?1, ?2, ?3)");
    insert.Bind(1, entry.Seq).Bind(2, entry.Path).Bind(3, entry.Value);
    if (!insert.Run() || !_raiseLastSeq(db, m_table, std::max(entry.Seq, m_savedSeq)) ||
        !transaction.Commit())
        return false;
    // Marked only after the commit, since Forget and SecureHeadSeq take Saved to mean that the row
    // is in the file.
    entry.Saved = true;
    m_savedSeq = std::max(m_savedSeq, entry.Seq);
    return true;
}

bool WriteQueue::_saveLastSeq(sqlite3* db)
{
    // Records the last number handed out, not just the head's, so one call also covers the writes
    // behind it.
    if (!_raiseLastSeq(db, m_table, m_lastSeq))
        return false;
    m_savedSeq = m_lastSeq;
    return true;
}

} // namespace platform
