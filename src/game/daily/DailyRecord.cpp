/*
 * Keeps the results in a map ordered by day number and mirrors that map to a JSON file. The
 * constructor loads the file once; from then on Of answers from memory, while Finish updates the
 * map, drops old days and rewrites the file. _load and _store have to agree on the member names
 * and on which may be absent, since a day that fails the checks is dropped on loading. The folder
 * is held by plain pointer and used again at each Finish, so it must outlive the record.
 */
#include "game/daily/DailyRecord.h"

#include "game/daily/DailyField.h"

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "platform/DamagedFile.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace game
{
namespace
{
using Json = nlohmann::json;

// A time as the game can have played it: finite, not negative, within a day.
bool _isTime(const Json& value)
{
    // The type test has to come first, because get<double>() throws on a text or an object.
    return value.is_number() && std::isfinite(value.get<double>()) && value.get<double>() >= 0.0 &&
           value.get<double>() <= DailyField::SECONDS_PER_DAY;
}
} // namespace

DailyRecord::DailyRecord(const engine::DataFolder* folder) : m_folder(folder)
{
    _load();
}

DailyDay DailyRecord::Of(std::int64_t day) const
{
    const auto it = m_days.find(day);
    return it == m_days.end() ? DailyDay{} : it->second;
}

bool DailyRecord::Finish(std::int64_t day, bool won, double seconds)
{
    // Indexing creates an empty entry for a day not seen before; its RankedDone is false, so the
    // first run to finish counts as ranked, won or lost.
    DailyDay& record = m_days[day];
    const bool ranked = !record.RankedDone;
    if (ranked)
    {
        record.RankedDone = true;
        record.RankedWon = won;
        record.RankedTime = won ? seconds : 0.0;
    }
    if (won && (!record.BestTime || seconds < *record.BestTime))
        record.BestTime = seconds;
    // Only the last days are kept: a field is ranked on its own day, or a few days later.
    while (!m_days.empty() && m_days.begin()->first < m_days.rbegin()->first - DAYS_KEPT)
        m_days.erase(m_days.begin());
    _store();
    // The loop above may have erased this very day: with 100 as the newest, day 70 stays and day
    // 69 goes. The record reference must not be used after it, so the answer comes from the copy
    // taken earlier.
    return ranked;
}

void DailyRecord::_load()
{
    std::string text;
    if (!m_folder || !m_folder->IsUsable() || !m_folder->ReadText(FILE_NAME, text))
        return; // none yet: no day played on this device
    // The last argument turns exceptions off: malformed text gives a discarded value, which is not
    // an object and so takes the same path as a file of the wrong shape.
    const Json document = Json::parse(text, nullptr, false);
    const auto days = document.is_object() ? document.find("days") : document.end();
    if (!document.is_object() || days == document.end() || !days->is_object())
    {
        const std::string kept = platform::DamagedFile::SetAside(m_folder->PathOf(FILE_NAME));
        engine::Log::Error(std::string("[DailyRecord] ") + FILE_NAME + " is not a record of days" +
                           (kept.empty() ? "; it stays as it is" : ", kept as " + kept) +
                           ": the daily fields start afresh");
        return;
    }
    for (const auto& [name, value] : days->items())
    {
        const std::optional<std::int64_t> day = DailyField::ParseDay(name);
        const auto best = value.is_object() ? value.find("BestTime") : value.end();
        const auto done = value.is_object() ? value.find("RankedDone") : value.end();
        const auto rankedWon = value.is_object() ? value.find("RankedWon") : value.end();
        const auto rankedTime = value.is_object() ? value.find("RankedTime") : value.end();
        // RankedDone is required; the other three may be missing but must have the right type when
        // present. A bad entry costs only its own day.
        if (!day || !value.is_object() || (best != value.end() && !_isTime(*best)) || done == value.end() ||
            !done->is_boolean() || (rankedWon != value.end() && !rankedWon->is_boolean()) ||
            (rankedTime != value.end() && !_isTime(*rankedTime)))
        {
            engine::Log::Warning("[DailyRecord] The day \"" + engine::DataFolder::Printable(name) + "\" of " +
                                 FILE_NAME + " is not a day's record; dropped");
            continue;
        }
        DailyDay& record = m_days[*day];
        if (best != value.end())
            record.BestTime = best->get<double>();
        record.RankedDone = done->get<bool>();
        record.RankedWon = rankedWon != value.end() && rankedWon->get<bool>();
        record.RankedTime = rankedTime != value.end() ? rankedTime->get<double>() : 0.0;
    }
}

void DailyRecord::_store() const
{
    if (!m_folder || !m_folder->IsUsable())
        return;
    Json days = Json::object();
    for (const auto& [day, record] : m_days)
    {
        Json entry = {{"RankedDone", record.RankedDone}, {"RankedWon", record.RankedWon}};
        if (record.BestTime)
            entry["BestTime"] = *record.BestTime;
        // A lost ranked run gets no time; loading gives it back 0.0, the value Finish had set.
        if (record.RankedWon)
            entry["RankedTime"] = record.RankedTime;
        days[DailyField::DayText(day)] = std::move(entry);
    }
    // The write replaces the file whole or not at all; a failure is logged by the folder
    // and the record stays in memory for the next run's end.
    if (!m_folder->WriteText(FILE_NAME, Json{{"days", std::move(days)}}.dump(1)))
        engine::Log::Error(std::string("[DailyRecord] The daily fields' record could not be stored in ") +
                           FILE_NAME + "; the last one stored stays");
}

} // namespace game
