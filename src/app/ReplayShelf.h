// Where recorded levels are kept: the replays/ folder of the data folder holds the last
// RECENT_KEPT levels played (recent-<n>.shr, n counting up) and the best run of each level
// (best-<level>.shr: a win before a loss, then the quicker win, or the loss that saved
// more boxes), with the ghost path of a best run that was won (ghost-<level>.shg, the
// ship's flight step by step, for the ghost that flies it). Files are encoded and written on a worker thread
// of its own, so that a level's end never waits on the disk (where the build has threads; else at the level's
// end); whatever is queued is written before it goes.
#pragma once

#include "game/ghost/GhostPath.h"
#include "game/replay/Replay.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace app
{

class ReplayShelf
{
public:
    static constexpr int RECENT_KEPT = 20;

    // folder: the replays' own folder (made if missing).
    explicit ReplayShelf(std::string folder);
    ~ReplayShelf();
    ReplayShelf(const ReplayShelf&) = delete;
    ReplayShelf& operator=(const ReplayShelf&) = delete;

    // Queues a level to be written, with the poses its ship flew (for its ghost, should it
    // be the level's best win); returns at once. A level played off the route (the daily
    // field, from a seed of its own) is kept among the recent ones only: the best of a
    // level is a run of that level as the route plays it.
    void Keep(game::Replay replay, bool routeLevel = true, std::vector<game::GhostPose> flown = {});
    // Waits until everything queued is written (tests, and the end of a run).
    void Flush();

    const std::string& Folder() const { return m_folder; }
    static std::string BestName(int level);
    // Whether a beats b as the best run of their level.
    static bool IsBetter(const game::LevelOutcome& a, const game::LevelOutcome& b);

private:
    struct Kept
    {
        game::Replay Replay;
        bool RouteLevel = true;
        std::vector<game::GhostPose> Flown;
    };
    void _write(const Kept& kept);
    void _writeGhost(const Kept& kept, const std::string& bestBytes);
    void _run();
    std::uint64_t _nextNumber();

    std::string m_folder;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Kept> m_queue;
    bool m_busy = false;
    bool m_stopping = false;
    std::uint64_t m_next = 0; // the next recent file's number; 0 until the folder is looked at
    std::thread m_worker;     // started last, joined first
};

} // namespace app
