/*
 * Writes finished levels as files into one folder, on a worker thread when there is one and
 * otherwise inside Keep itself. Keep puts a level in m_queue under m_mutex, _run takes them out
 * oldest first and writes each with the lock released, and Flush and the destructor wait for that
 * work. A write stores the numbered recent file, drops the oldest ones, and then decides whether
 * the run also replaces its level's best and ghost. Only the code under _write uses m_next, so it
 * runs on one thread and needs no lock.
 */
#include "app/ReplayShelf.h"

#include "engine/core/WorkerThreads.h"

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "game/ghost/GhostPathCodec.h"
#include "game/ghost/GhostPathFile.h"
#include "game/replay/ReplayCodec.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <vector>

namespace app
{
namespace
{
constexpr std::string_view M_RECENT_PREFIX = "recent-";
constexpr std::string_view M_SUFFIX = ".shr";

std::string _recentName(std::uint64_t number)
{
    return std::string(M_RECENT_PREFIX) + std::to_string(number) + std::string(M_SUFFIX);
}

// The numbers of the recent files in the folder, whatever else it holds.
std::vector<std::uint64_t> _recentNumbers(const std::string& folder)
{
    std::vector<std::uint64_t> numbers;
    std::error_code error;
    // With the error code passed in, a folder that cannot be opened gives an empty range, and so
    // no numbers, instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(M_RECENT_PREFIX) || !name.ends_with(M_SUFFIX))
            continue;
        // The prefix and suffix cannot overlap, so the length never wraps below zero:
        // "recent-12.shr" has 13 characters, and 13 - 7 - 4 leaves the two of "12".
        const std::string_view digits =
            std::string_view(name).substr(M_RECENT_PREFIX.size(), name.size() - M_RECENT_PREFIX.size() - M_SUFFIX.size());
        std::uint64_t number = 0;
        const auto [end, result] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // The number must fill the whole middle part, so "recent-12a.shr" is passed over, as is
        // one too large for 64 bits.
        if (result == std::errc() && end == digits.data() + digits.size() && !digits.empty())
            numbers.push_back(number);
    }
    // A directory is listed in no set order; the callers count on the oldest number being first
    // and the highest last.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}
} // namespace

ReplayShelf::ReplayShelf(std::string folder) : m_folder(std::move(folder))
{
    // Without worker threads m_worker stays unjoinable, which is how Keep knows to write by
    // itself.
    if (engine::HasWorkerThreads())
        m_worker = std::thread([this] { _run(); });
}

ReplayShelf::~ReplayShelf()
{
    {
        // Set under the lock so that the worker cannot miss it between testing its condition and
        // falling asleep.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    if (m_worker.joinable())
        m_worker.join();
}

void ReplayShelf::Keep(game::Replay replay, bool routeLevel, std::vector<game::GhostPose> flown)
{
    Kept kept{std::move(replay), routeLevel, std::move(flown)};
    if (!m_worker.joinable())
    {
        _write(kept); // no thread to spare: written at the level's end
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(kept));
    }
    m_wake.notify_one();
}

void ReplayShelf::Flush()
{
    std::unique_lock lock(m_mutex);
    // An empty queue is not enough: the worker takes a level out before writing it, and m_busy
    // covers that last write.
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

std::string ReplayShelf::BestName(int level)
{
    return "best-" + std::to_string(level) + std::string(M_SUFFIX);
}

bool ReplayShelf::IsBetter(const game::LevelOutcome& a, const game::LevelOutcome& b)
{
    // A strict order: two equal runs beat each other in neither direction, so a tie leaves the
    // stored best in place. Among losses boxes count first: 5 saved in 40 s beats 3 saved in 90 s.
    if (a.Won != b.Won)
        return a.Won;
    if (a.Won)
        return a.GameTime < b.GameTime;
    if (a.BoxesSaved != b.BoxesSaved)
        return a.BoxesSaved > b.BoxesSaved;
    return a.GameTime > b.GameTime; // of two equal losses, the one that held out longer
}

void ReplayShelf::_run()
{
    std::unique_lock lock(m_mutex);
    for (;;)
    {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        // The queue is tested rather than m_stopping, so levels still waiting at shutdown are
        // written before the thread ends.
        if (m_queue.empty())
            return; // stopping with nothing left to write
        const Kept kept = std::move(m_queue.front());
        m_queue.pop_front();
        // Raised before the lock is let go, so Flush never sees an empty queue while a file is
        // still being written.
        m_busy = true;
        lock.unlock();
        _write(kept);
        lock.lock();
        m_busy = false;
        if (m_queue.empty())
            m_idle.notify_all();
    }
}

std::uint64_t ReplayShelf::_nextNumber()
{
    // Counting goes on from the highest number found, and gaps are not filled: with 3, 7 and 9 in
    // the folder the next is 10.
    if (m_next == 0)
    {
        const std::vector<std::uint64_t> numbers = _recentNumbers(m_folder);
        m_next = numbers.empty() ? 1 : numbers.back() + 1;
    }
    return m_next++;
}

void ReplayShelf::_write(const Kept& toKeep)
{
    const game::Replay& replay = toKeep.Replay;
    const engine::DataFolder folder(m_folder);
    if (!folder.IsUsable())
        return; // the folder said why
    const std::string bytes = game::ReplayCodec::Encode(replay);
    if (!folder.WriteText(_recentName(_nextNumber()), bytes))
        return;
    const std::vector<std::uint64_t> numbers = _recentNumbers(m_folder);
    // Adding on the left avoids an unsigned wrap when there are fewer than RECENT_KEPT files. With
    // 21 files, 0 + 20 < 21 removes the oldest and 1 + 20 < 21 ends the loop.
    for (std::size_t i = 0; i + RECENT_KEPT < numbers.size(); ++i)
        folder.Remove(_recentName(numbers[i]));
    if (!toKeep.RouteLevel)
        return;

    const std::string best = BestName(replay.Level);
    std::string kept;
    if (folder.ReadText(best, kept))
    {
        const game::ReplayReadResult read = game::ReplayCodec::Decode(kept);
        // A best of another simulation version, or a damaged one, gives way to this run.
        if (read.Replay && !IsBetter(replay.Claim, read.Replay->Claim))
            return;
        if (!read.Replay)
            engine::Log::Warning("Replays: " + best + " replaced: " + read.Error);
    }
    // The ghost follows only once the best is stored, since it is tied to those bytes.
    if (folder.WriteText(best, bytes))
        _writeGhost(toKeep, bytes);
}

void ReplayShelf::_writeGhost(const Kept& kept, const std::string& bestBytes)
{
    // A ghost flies a best win only; a best loss leaves no ghost behind.
    const engine::DataFolder folder(m_folder);
    const std::string name = game::GhostPathFile::NameOf(kept.Replay.Level);
    if (!kept.Replay.Claim.Won || kept.Flown.empty())
    {
        // The ghost left here belongs to the best just replaced, so it goes too.
        if (folder.Exists(name))
            folder.Remove(name);
        return;
    }
    game::GhostPath path;
    path.SimulationVersion = kept.Replay.SimulationVersion;
    path.Level = kept.Replay.Level;
    path.Best = game::GhostPathFile::BestOf(bestBytes);
    path.Poses = kept.Flown;
    folder.WriteText(name, game::GhostPathCodec::Encode(path));
}

} // namespace app
