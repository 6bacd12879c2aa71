// The cloud writes that have not landed yet, oldest first. Each write is kept in the
// store's SQLite file until it lands, so that a kill or a restart loses none; when the
// file cannot take it (a full disk) it waits in memory and its saving is tried again
// at every push. Every write carries a sequence number, increasing per client id (a
// random id made once per store file), so that a service can tell a retried write from
// a new one. Worker thread only, except PendingCount.
#pragma once

#include "platform/DiskReserve.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

struct sqlite3;

namespace platform
{

class WriteQueue
{
public:
    // table names the queue's table in the file (and "<table>_state" its client id and
    // last number): each backend keeps its own queue. reservePath: the disk reserve's file.
    WriteQueue(std::string table, std::string reservePath);

    struct Entry
    {
        std::int64_t Seq = 0; // increasing per client id, never reused
        std::string Path;     // a valid database path
        std::string Value;    // compact JSON; null removes the node
        bool Saved = false;   // held in the store's file
    };

    // How one attempt at landing the head entry ended.
    enum class Outcome
    {
        LANDED,      // applied (or found applied before): forgotten
        RETRY_LATER, // not applied now; it and every later write wait
        REFUSED,     // can never be applied: forgotten, so that it blocks nothing behind it
    };
    // Lands one entry. For LANDED and REFUSED it must call Forget, inside the same
    // transaction as its own change when it has one, so that a kill cannot apply a
    // write twice.
    using Apply = std::function<Outcome(sqlite3* db, const Entry& entry)>;

    // Creates the queue's tables when missing and loads the writes saved by an earlier
    // run, the client id and the last sequence number. Logs and starts empty when the
    // file cannot be read.
    void Open(sqlite3* db);
    // Appends a write behind every other, saving it in the file when it can; saving the
    // entries that are only in memory is tried first. False (logged) when the write is
    // only in memory.
    bool Push(sqlite3* db, std::string path, std::string value);
    // Lands writes from the oldest on, until one does not land or none is left; returns
    // how many were landed or refused.
    std::size_t Drain(sqlite3* db, const Apply& apply);
    // For writes landed from another thread, one at a time: a copy of the oldest write once
    // its number is secured (SecureHeadSeq); nullopt when none waits or the number is not
    // safe yet. Then, when it landed or was refused for good, PopHead forgets it and
    // drops it (false with error set when its row stays in the file).
    std::optional<Entry> SecuredHead(sqlite3* db);
    bool PopHead(sqlite3* db, std::string& error);
    // Removes entry's row from the file (nothing for an entry held in memory only); false
    // with error set when that failed.
    bool Forget(sqlite3* db, const Entry& entry, std::string& error);
    // Whether the client id and every sequence number up to the oldest write's are held
    // in the file, saving them now if needed: a service may see that write's number only
    // then, or a restart or a second game on the file could hand the same number to
    // another write. A write held in memory only is saved in the file first (with the
    // next free number when another game numbered past it). False when the file cannot
    // take them or nothing waits.
    bool SecureHeadSeq(sqlite3* db);

    // Whether entry still waits in the file: false once another connection on the file
    // (a second game on the same data folder) has landed it. Entries held in memory only
    // always wait.
    bool StillWaiting(sqlite3* db, const Entry& entry);

    bool Empty() const { return m_entries.empty(); }
    // The waiting writes, oldest first.
    const std::deque<Entry>& Entries() const { return m_entries; }
    const std::string& ClientId() const { return m_clientId; }
    // Writes waiting, readable from any thread.
    std::size_t PendingCount() const { return m_pending.load(); }

private:
    bool _save(sqlite3* db, Entry& entry, bool newest);
    bool _saveLastSeq(sqlite3* db);

    std::string m_table;
    DiskReserve m_reserve;
    std::deque<Entry> m_entries;
    std::string m_clientId;
    bool m_clientIdSaved = false;
    std::int64_t m_lastSeq = 0;  // the last number handed out
    std::int64_t m_savedSeq = 0; // the last number the file knows of
    std::atomic<std::size_t> m_pending{0};
};

} // namespace platform
