// Whether a recorded level really came to what it claims: the file is read, its difficulty
// record must be the game's own for that level, its claimed time must be one the level can
// be played in, and then the level is played again by this game's simulation, headless and
// drawing nothing, from a private scratch folder that is removed afterwards. The hosted
// store trusts a win only when this says it was reached.
#pragma once

#include "game/core/LevelOutcome.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app
{

struct RunVerdict
{
    enum class Refusal
    {
        NONE,
        DAMAGED,           // not a recording, cut short, or holding values no level has
        OTHER_VERSION,     // recorded by another simulation version
        OTHER_DIFFICULTY,  // its difficulty record is not the one the level plays with
        TOO_FAST,          // claims a win in less time than the level can be won in
        OTHER_DAY,         // sent as a day's daily run, but not of that day's field (its seed or level)
        CLAIM_NOT_REACHED, // the playback ends otherwise than the recording says
        UNPLAYABLE,        // this machine could not play it (no scratch folder, the game not
                           // opened): no word on the run, to be tried again
    };

    Refusal Reason = Refusal::NONE;
    std::string Detail;                 // one line saying why, when refused
    std::uint32_t ReplayVersion = 0;    // the recording's simulation version, when it was read
    std::uint64_t Seed = 0;             // the seed the level started from, when it was played
    std::optional<game::LevelOutcome> Outcome; // what the playback came to, when played
    std::optional<std::int64_t> Day;           // the daily field's day it was judged as, if any

    bool Verified() const { return Reason == Refusal::NONE; }
    // One JSON object on one line: {"verified":true,"level":..,"won":..,...} or
    // {"verified":false,"reason":"claim_not_reached","detail":"..."}; both name the
    // simulation version this program runs.
    std::string ToJson() const;
    static const char* ReasonName(Refusal reason);
};

class RunVerifier
{
public:
    // The least game time a won level takes per box it asks for: a box is flown to,
    // loaded and carried to the tower, which no ship does quicker than this.
    static constexpr double MIN_WIN_SECONDS_PER_BOX = 1.0;

    // bytes: the recording's file. day (days since 1970, UTC): the run must be that day's
    // daily field, its level and seed the day's.
    static RunVerdict Verify(std::string_view bytes, std::optional<std::int64_t> day = std::nullopt);

private:
    static RunVerdict _verify(std::string_view bytes, std::optional<std::int64_t> day);
};

} // namespace app
