/*
 * Judges a recorded level by checking its data and then playing it again. Verify goes from the
 * quick checks to the slow one: decoding, the claim itself, the day's field, the difficulty record
 * and the least winning time, and only then a full playback. The first check that fails settles
 * the reason. The playback runs a headless GameRuntime in a scratch folder with standard output
 * muted, and its result must give the same text line as the recorded claim. ToJson turns the
 * verdict into the line for the caller.
 */
#include "app/RunVerdict.h"

#include "app/AppOptions.h"
#include "app/GameRuntime.h"
#include "app/ReplayRun.h"
#include "engine/storage/Resources.h"
#include "game/core/DifficultiesDB.h"
#include "game/core/DifficultiesFormatter.h"
#include "game/core/DifficultyTable.h"
#include "game/daily/DailyField.h"
#include "game/replay/ReplayCodec.h"
#include "game/replay/SimulationVersion.h"
#include "game/services/GameServices.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <fcntl.h>
#include <vector>

namespace app
{
namespace
{
// Makes a verdict without Outcome or Seed, so its JSON carries the reason but no level fields.
// Version 0 stands for a version that was not read.
RunVerdict _refused(RunVerdict::Refusal reason, std::string detail, std::uint32_t version = 0)
{
    RunVerdict verdict;
    verdict.Reason = reason;
    verdict.Detail = std::move(detail);
    verdict.ReplayVersion = version;
    return verdict;
}

// The record the level plays with in this game, as the store is loaded with it.
std::optional<game::DifficultyData> _officialDifficulty(int level)
{
    // Each step that fails, from loading the text to formatting the records, ends in no record,
    // which _verify refuses just like one that differs.
    std::string text;
    if (!engine::Resources().LoadText(game::GameServices::DEFAULT_DIFFICULTIES, text))
        return std::nullopt;
    const std::optional<game::DifficultiesDB> record = game::DifficultiesDB::FromJson(text);
    std::vector<game::DifficultyData> datas;
    if (!record || !game::DifficultiesFormatter::FormatDifficulties(*record, datas))
        return std::nullopt;
    return game::DifficultyTable::GetDifficulytData(level, datas);
}

// A folder of this process's own for the run's store, log and preferences: the player's
// data folder is never touched, and nothing of one verification reaches the next.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        std::error_code error;
        // mkdtemp writes the final name over the X characters, so it needs a string of its own
        // that can be changed. If it fails, m_path stays empty, which is what _verify tests for.
        std::string pattern = (std::filesystem::temp_directory_path(error) / "starhaul-verify-XXXXXX").string();
        if (!error && ::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~ScratchFolder()
    {
        // The error code keeps remove_all from throwing out of a destructor.
        std::error_code error;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// The level's own line goes to standard output as it ends; a verdict's output is its JSON
// line alone, so the playback's stdout is sent nowhere until it is over.
class QuietStdout
{
public:
    QuietStdout()
    {
        // Text buffered before the playback has to leave while the descriptor still leads to the
        // real output, or it would be lost with the rest.
        std::fflush(stdout);
        m_saved = ::dup(STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0)
        {
            ::dup2(null, STDOUT_FILENO);
            ::close(null);
        }
    }
    ~QuietStdout()
    {
        // Flushed before the descriptor is put back, so what the playback left in the buffer does
        // not come out ahead of the JSON line.
        std::fflush(stdout);
        if (m_saved >= 0)
        {
            ::dup2(m_saved, STDOUT_FILENO);
            ::close(m_saved);
        }
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int m_saved = -1;
};

// Plays the level back headless: what it came to, or nothing with problem set (opened
// set when the game could be opened at all).
std::optional<game::LevelOutcome> _play(game::Replay replay, const std::string& folder, std::string& problem,
                                        bool& opened)
{
    AppOptions options;
    options.Headless = true;
    options.Mute = true;
    options.DataDir = folder;
    GameRuntime runtime(options);
    runtime.PlayReplay(std::move(replay));
    // In place before Open, so whatever is printed while the game starts is muted as well.
    QuietStdout quiet;
    if (!runtime.Open())
    {
        problem = "the game could not be opened to play the recording";
        opened = false;
        return std::nullopt;
    }
    opened = true;
    // Every frame is given the same fixed time rather than a measured one, so the loop need not
    // keep pace with the clock.
    while (!runtime.Finished())
        runtime.Frame(GameRuntime::HEADLESS_FRAME_S);
    // The runtime can finish without a result when the recording runs out first; the empty result
    // is then returned together with this problem text.
    if (!runtime.Replay()->Result())
        problem = "the level had not ended when its recording had";
    return runtime.Replay()->Result();
}
} // namespace

const char* RunVerdict::ReasonName(Refusal reason)
{
    switch (reason)
    {
    case Refusal::NONE:
        return "none";
    case Refusal::DAMAGED:
        return "damaged";
    case Refusal::OTHER_VERSION:
        return "other_version";
    case Refusal::OTHER_DIFFICULTY:
        return "other_difficulty";
    case Refusal::TOO_FAST:
        return "too_fast";
    case Refusal::OTHER_DAY:
        return "other_day";
    case Refusal::CLAIM_NOT_REACHED:
        return "claim_not_reached";
    case Refusal::UNPLAYABLE:
        return "unplayable";
    }
    return "damaged";
}

std::string RunVerdict::ToJson() const
{
    nlohmann::json json;
    json["verified"] = Verified();
    json["simulationVersion"] = game::SIMULATION_VERSION;
    if (!Verified())
    {
        json["reason"] = ReasonName(Reason);
        json["detail"] = Detail;
        // Left out when it is 0, as for a damaged file whose version could not be read.
        if (ReplayVersion)
            json["replayVersion"] = ReplayVersion;
    }
    if (Day)
        json["day"] = game::DailyField::DayText(*Day);
    // Also filled in for a refused run whose playback ended differently, so the line shows what
    // the level really came to.
    if (Outcome)
    {
        json["level"] = Outcome->Level;
        json["won"] = Outcome->Won;
        json["goal"] = Outcome->Goal;
        json["boxesPickedUp"] = Outcome->BoxesPickedUp;
        json["boxesSaved"] = Outcome->BoxesSaved;
        json["seed"] = std::to_string(Seed); // a text: a JSON number loses 64-bit values
        // Rounded to hundredths by adding a half and cutting off: 12.346 becomes 1235.1, then
        // 1235, then 12.35.
        json["gameTime"] = static_cast<double>(static_cast<long long>(Outcome->GameTime * 100.0 + 0.5)) / 100.0;
    }
    // A detail may quote a hostile file; the dump escapes whatever it holds.
    return json.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

RunVerdict RunVerifier::Verify(std::string_view bytes, std::optional<std::int64_t> day)
{
    // _verify returns from many places; setting the day here puts it on every verdict, refusals
    // included.
    RunVerdict verdict = _verify(bytes, day);
    verdict.Day = day;
    return verdict;
}

RunVerdict RunVerifier::_verify(std::string_view bytes, std::optional<std::int64_t> day)
{
    game::ReplayReadResult read = game::ReplayCodec::Decode(bytes);
    if (!read.Replay)
    {
        // The codec reads the version right after the mark; only that refusal names it.
        const bool otherVersion = read.Error.rfind("replay from simulation version ", 0) == 0;
        std::uint32_t version = 0;
        // 31 is the length of the prefix tested above, so the parse starts at the number and stops
        // at the first character that is not a digit. The prefix, this offset and the codec's
        // message have to change together.
        if (otherVersion)
            version = static_cast<std::uint32_t>(std::strtoul(read.Error.c_str() + 31, nullptr, 10));
        return _refused(otherVersion ? RunVerdict::Refusal::OTHER_VERSION : RunVerdict::Refusal::DAMAGED,
                        read.Error, version);
    }
    game::Replay& replay = *read.Replay;
    const std::uint32_t version = replay.SimulationVersion;
    const game::LevelOutcome& claim = replay.Claim;
    // A recording that stopped before its level ended, or whose claim names another level, has
    // nothing a playback could confirm.
    if (!claim.Ended || claim.Level != replay.Level)
        return _refused(RunVerdict::Refusal::CLAIM_NOT_REACHED, "the recording claims no result of its level",
                        version);
    if (day)
    {
        // Level and seed are worked out from the day number alone, and both must match, so a run
        // of the same level from another seed is refused.
        const game::DailyField field = game::DailyField::Of(*day);
        if (replay.Level != field.Level || replay.Seed != field.Seed)
            return _refused(RunVerdict::Refusal::OTHER_DAY,
                            "the recording is not of the daily field of " + field.DayText() +
                                " (level index " + std::to_string(field.Level) + " from that day's seed)",
                            version);
    }
    // The whole record is compared, since the claimed result only counts if the level was set up
    // as this game sets it up.
    const std::optional<game::DifficultyData> official = _officialDifficulty(replay.Level);
    if (!official || !(*official == replay.Difficulty))
        return _refused(RunVerdict::Refusal::OTHER_DIFFICULTY,
                        "level " + std::to_string(replay.Level) + " was not played with its own difficulty record",
                        version);
    // Both the claimed time and the length of the recording must reach the limit. With a goal of 8
    // boxes that is 8 s, so a win claimed at 7.5 s is refused without being played. Losses have no
    // least time.
    const double leastSeconds = MIN_WIN_SECONDS_PER_BOX * claim.Goal;
    if (claim.Won && (claim.GameTime < leastSeconds || replay.Seconds() < leastSeconds))
        return _refused(RunVerdict::Refusal::TOO_FAST,
                        "a win of level " + std::to_string(replay.Level) + " takes at least " +
                            std::to_string(static_cast<int>(leastSeconds)) + " s",
                        version);

    // Taken now because claim refers into replay, which is moved into _play below.
    const std::string claimLine = claim.ToLine();
    // Outlives the runtime, which is local to _play, so the folder is removed only after the game
    // has gone.
    ScratchFolder scratch;
    if (scratch.Path().empty())
        return _refused(RunVerdict::Refusal::UNPLAYABLE, "no scratch folder to play the recording in", version);
    std::string problem;
    RunVerdict verdict;
    verdict.ReplayVersion = version;
    verdict.Seed = replay.Seed;
    bool opened = false;
    verdict.Outcome = _play(std::move(replay), scratch.Path(), problem, opened);
    // A game that did not open says nothing about the run, so this is told apart from a playback
    // that gave no result.
    if (!opened)
        return _refused(RunVerdict::Refusal::UNPLAYABLE, problem, version);
    if (!verdict.Outcome)
        return _refused(RunVerdict::Refusal::CLAIM_NOT_REACHED, problem + " (recorded: " + claimLine + ")", version);
    // The two results agree when their text lines do, so whatever ToLine prints is what a claim is
    // held to. On a mismatch the verdict keeps its outcome and seed, unlike the refusals above.
    if (verdict.Outcome->ToLine() != claimLine)
    {
        verdict.Reason = RunVerdict::Refusal::CLAIM_NOT_REACHED;
        verdict.Detail = "the playback does not reach the recorded result (recorded: " + claimLine +
                         "; played: " + verdict.Outcome->ToLine() + ")";
    }
    return verdict;
}

} // namespace app
