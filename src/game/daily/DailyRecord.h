// What this device's player did on each day's field, kept in the data folder
// ("daily.json", the last DAYS_KEPT days): the day's best time (its quickest win, practice
// or ranked) and whether the day's ranked run, its first finished one, has been played,
// with how it went. Written whole and at once at each finished run; a file the game cannot
// read is set aside (never deleted) and the days start afresh.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace engine
{
class DataFolder;
}

namespace game
{

struct DailyDay
{
    std::optional<double> BestTime; // seconds of the day's quickest win
    bool RankedDone = false;        // the day's first finished run has been played
    bool RankedWon = false;         // ... and won
    double RankedTime = 0.0;        // its time, when won

    friend bool operator==(const DailyDay&, const DailyDay&) = default;
};

class DailyRecord
{
public:
    static constexpr const char* FILE_NAME = "daily.json";
    static constexpr std::int64_t DAYS_KEPT = 30;

    // Reads the folder's record; folder null or unusable: kept in memory only.
    explicit DailyRecord(const engine::DataFolder* folder);

    // The record of a day (days since 1970 UTC); a day not played is empty.
    DailyDay Of(std::int64_t day) const;
    // A run of the day's field has ended, won or lost, after seconds of play. True when it
    // is the day's ranked run (its first finished one); later runs are practice and only
    // better the day's best time.
    bool Finish(std::int64_t day, bool won, double seconds);

private:
    void _load();
    void _store() const;

    const engine::DataFolder* m_folder;
    std::map<std::int64_t, DailyDay> m_days;
};

} // namespace game
