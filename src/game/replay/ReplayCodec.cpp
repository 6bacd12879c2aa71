/*
 * Turns a Replay into a compact byte string and back. Encode writes a mark and then the fields in
 * a fixed order, with frames and steps as distances from the entry before, and Sealed appends a
 * check sum over all of it. Decode tests size, mark and sum before it reads a value, then follows
 * the same order and bounds counts, frames and steps as it goes. A failed read is remembered by
 * the reader, which ends the loops and is reported once at the end. A change of order or packing
 * has to be made in both directions.
 */
#include "game/replay/ReplayCodec.h"

#include "engine/core/Loop.h"
#include "engine/core/Time.h"
#include "game/replay/SimulationVersion.h"
#include "game/replay/VarintBytes.h"

#include <array>
#include <cmath>
#include <cstring>

namespace game
{
namespace
{

// Four characters without a terminating zero, so sizeof gives exactly the bytes written and
// compared.
constexpr char M_MARK[4] = {'S', 'H', 'R', 'P'};
constexpr std::size_t M_CHECK_BYTES = 4;
constexpr std::int32_t M_MAX_RECORD_VALUE = 1'000'000; // beyond every difficulty member's bound
constexpr std::int32_t M_MAX_BOXES = 100'000;
constexpr std::uint64_t M_MAX_LEVEL = 1'000'000; // levels past the table go on, each playing its last record
constexpr std::uint32_t M_MAX_STEPS_PER_FRAME = engine::Loop::MAX_FIXED_STEPS;
// Owed game time never reaches a whole catch-up of steps between frames.
constexpr double M_MAX_ACCUMULATOR_S = engine::Loop::MAX_FIXED_STEPS * engine::Time::FIXED_STEP;

// A touch's position as one number: x in the low 12 bits, y above.
constexpr std::uint32_t M_PLACE_BITS = 12;
// Two 12-bit halves make 24 bits, so the largest packed position is 16,777,215.
constexpr std::uint32_t M_MAX_PLACE = (1u << (2 * M_PLACE_BITS)) - 1;
// As 4095 fills its 12 bits completely, each half of a packed number within the bound is a valid
// coordinate, and Decode needs no further check of X and Y.
static_assert(ReplayInput::POSITION_STEPS == (1u << M_PLACE_BITS) - 1,
              "every packed position is on the screen");

// X 100 and Y 2 give 100 + 2 * 4096 = 8292. An X above POSITION_STEPS would spill into Y.
std::uint32_t _packPlace(const ReplayInput& input)
{
    return input.X | (static_cast<std::uint32_t>(input.Y) << M_PLACE_BITS);
}

void _unpackPlace(std::uint32_t place, ReplayInput& input)
{
    input.X = static_cast<std::uint16_t>(place & ((1u << M_PLACE_BITS) - 1));
    input.Y = static_cast<std::uint16_t>(place >> M_PLACE_BITS);
}

// Lets both directions walk the record as 14 pairs in declaration order, starting at
// NumBoxToCollect, which must stay the first member. The size check stops the build when a pair is
// added or removed, but not when members swap places, which would change what the stored values
// mean.
MinMaxPair* _members(DifficultyData& d, std::size_t& count)
{
    static_assert(sizeof(DifficultyData) == 14 * sizeof(MinMaxPair), "every difficulty member is a pair");
    count = 14;
    return &d.NumBoxToCollect;
}

// Takes a plain number, so that a value read from a file can be compared with the boosters before
// it becomes an enum.
bool _isBooster(std::int64_t type)
{
    return type == static_cast<std::int64_t>(LevelObjectTypeEnum::BOOSTER_SHIELD) ||
           type == static_cast<std::int64_t>(LevelObjectTypeEnum::BOOSTER_SPEED_UP) ||
           type == static_cast<std::int64_t>(LevelObjectTypeEnum::BOOSTER_IEM);
}

} // namespace

std::string ReplayCodec::Encode(const Replay& replay)
{
    VarintWriter out;
    out.Raw(M_MARK, sizeof(M_MARK));
    out.Unsigned(replay.SimulationVersion);
    // A negative level would become a huge unsigned number, far past the M_MAX_LEVEL that Decode
    // accepts.
    out.Unsigned(static_cast<std::uint64_t>(replay.Level));
    // A copy, because _members needs a record it may hand out for writing.
    DifficultyData difficulty = replay.Difficulty;
    std::size_t count = 0;
    const MinMaxPair* pairs = _members(difficulty, count);
    for (std::size_t i = 0; i < count; ++i)
    {
        out.Signed(pairs[i].Min);
        out.Signed(pairs[i].Max);
    }
    out.Fixed64(replay.Seed);
    // The exact bits of the double are kept, since a rounded phase could move a physics step into
    // another frame.
    out.Fixed64(SameBits<std::uint64_t>(replay.StartAccumulator));
    out.Unsigned((replay.StartsBeforeSteps ? 1u : 0u) | (replay.Tutorial ? 2u : 0u));
    out.Unsigned(replay.Frames);

    out.Unsigned(replay.Steering.size());
    // A run of 10 steps with code 2 is packed as 10 * 4 + 2 = 42. The code must stay within 0 to
    // 3, or it would change the step count.
    for (const SteeringRun& run : replay.Steering)
    {
        // The code in the low two bits: a run of up to 31 steps fits one byte.
        out.Unsigned((static_cast<std::uint64_t>(run.Steps) << 2) | run.Code);
    }
    out.Unsigned(replay.Inputs.size());
    std::uint32_t frame = 0;
    // Indexed by the finger as an unsigned byte, so finger -1 uses entry 255. All entries start at
    // 0, and Decode starts from the same zeros, so even a first touch at place 0 may count as a
    // repeat.
    std::array<std::uint32_t, 256>
        lastPlace{}; // each finger's last position, packed; a lift usually repeats it
    for (const ReplayInput& input : replay.Inputs)
    {
        // Inputs at frames 100, 100 and 130 are written as 100, 0 and 30. This relies on frame
        // order: an earlier frame after a later one would wrap around in the unsigned subtraction.
        out.Unsigned(input.Frame - frame);
        frame = input.Frame;
        const std::uint32_t place = _packPlace(input);
        const std::size_t finger = static_cast<std::uint8_t>(input.Finger);
        const bool same = input.What != ReplayInput::Kind::BACK && lastPlace[finger] == place;
        // kind in bits 0-1, "same place as this finger's last" in bit 2, the finger above.
        out.Unsigned(static_cast<std::uint64_t>(input.What) | (same ? 4u : 0u) | (Zigzag(input.Finger) << 3));
        // Finger 1 lifted where it went down is kind 1, plus 4 for the same place, plus its zigzag
        // form 2 shifted to 16: one number, 21, with no position after it.
        if (input.What == ReplayInput::Kind::BACK || same)
            continue;
        out.Unsigned(place);
        lastPlace[finger] = place;
    }
    out.Unsigned(replay.Boosters.size());
    std::uint32_t step = 0;
    for (const ReplayBooster& booster : replay.Boosters)
    {
        out.Unsigned(booster.Step - step);
        step = booster.Step;
        out.Unsigned(static_cast<std::uint64_t>(booster.Type));
    }
    out.Unsigned(replay.Revivals.size());
    // Revivals count from the level's start again, not from the last input.
    frame = 0;
    for (const ReplayRevival& revival : replay.Revivals)
    {
        out.Unsigned(revival.Frame - frame);
        frame = revival.Frame;
        out.Unsigned(revival.PaidWithLives ? 1u : 0u);
    }

    // The claim's level is left out, as Decode takes it from the replay's own level.
    const LevelOutcome& claim = replay.Claim;
    out.Unsigned(static_cast<std::uint64_t>(claim.Goal));
    out.Unsigned(static_cast<std::uint64_t>(claim.BoxesPickedUp));
    out.Unsigned(static_cast<std::uint64_t>(claim.BoxesSaved));
    out.Unsigned((claim.Ended ? 1u : 0u) | (claim.Won ? 2u : 0u));
    out.Unsigned(static_cast<std::uint64_t>(claim.Cause));
    out.Fixed64(SameBits<std::uint64_t>(claim.GameTime));

    return Sealed(out.Bytes());
}

// The sum covers the body as given, the mark included, and takes the last four bytes, where Decode
// looks for it.
std::string ReplayCodec::Sealed(std::string_view body)
{
    VarintWriter out;
    out.Raw(body.data(), body.size());
    out.Fixed32(Crc32(body));
    return std::move(out.Bytes());
}

ReplayReadResult ReplayCodec::Decode(std::string_view bytes)
{
    ReplayReadResult result;
    // Comes first so that no check sum is computed over an oversized file.
    if (bytes.size() > MAX_FILE_BYTES)
    {
        result.Error =
            "invalid replay: " + std::to_string(bytes.size()) + " bytes, more than any replay holds";
        return result;
    }
    if (bytes.size() < sizeof(M_MARK) || std::memcmp(bytes.data(), M_MARK, sizeof(M_MARK)) != 0)
    {
        result.Error = "not a replay: the file does not start with a replay's mark";
        return result;
    }
    // The least is 4 bytes of mark, 1 of values and 4 of check sum, so from 9 bytes on the cuts
    // below cannot overlap.
    if (bytes.size() < sizeof(M_MARK) + 1 + M_CHECK_BYTES)
    {
        result.Error = "truncated replay: it ends before its first values";
        return result;
    }
    const std::string_view body = bytes.substr(0, bytes.size() - M_CHECK_BYTES);
    // A matching sum shows only that the bytes are as they were sealed, not that the values make
    // sense, so they are still checked one by one below.
    if (Crc32(body) != ReadFixed32(bytes.substr(body.size())))
    {
        result.Error = "damaged or truncated replay: its check sum does not match its contents";
        return result;
    }

    VarintReader in(body.substr(sizeof(M_MARK)), "replay");
    Replay replay;
    replay.SimulationVersion = static_cast<std::uint32_t>(in.Unsigned("the simulation version", 0xFFFFFFFFu));
    // Settled before the other values, because a recording only plays back the same under the
    // rules it was made with. Ok is asked first so that an unreadable version is not reported as a
    // different one.
    if (in.Ok() && replay.SimulationVersion != SIMULATION_VERSION)
    {
        result.Error = "replay from simulation version " + std::to_string(replay.SimulationVersion) +
                       "; this game runs simulation version " + std::to_string(SIMULATION_VERSION);
        return result;
    }
    replay.Level = static_cast<std::int32_t>(in.Unsigned("the level", M_MAX_LEVEL));
    std::size_t count = 0;
    MinMaxPair* pairs = _members(replay.Difficulty, count);
    for (std::size_t i = 0; i < count; ++i)
    {
        pairs[i].Min = static_cast<std::int32_t>(in.Signed("a difficulty value", 0, M_MAX_RECORD_VALUE));
        pairs[i].Max = static_cast<std::int32_t>(in.Signed("a difficulty value", 0, M_MAX_RECORD_VALUE));
    }
    replay.Seed = in.Fixed64("the seed");
    // A hair below zero is accepted, since subtracting steps from a double can leave such a
    // remainder.
    replay.StartAccumulator = in.Real("the first step's phase", -1e-6, M_MAX_ACCUMULATOR_S);
    const std::uint64_t start = in.Unsigned("the level's start", 3);
    replay.StartsBeforeSteps = (start & 1) != 0;
    replay.Tutorial = (start & 2) != 0;
    // Needed before the lists, as it bounds them: no event may lie past this frame, and the steps
    // may not exceed Frames * M_MAX_STEPS_PER_FRAME.
    replay.Frames = static_cast<std::uint32_t>(in.Unsigned("the frame count", MAX_FRAMES));

    // Every count is bounded by what the bytes left could hold (one byte at least per
    // entry), so a hostile count cannot make the reader reserve more than the file.
    const std::uint64_t maxSteps = std::uint64_t{replay.Frames} * M_MAX_STEPS_PER_FRAME;
    const std::uint64_t runs = in.Unsigned("the steering run count", in.Left());
    std::uint64_t steps = 0;
    replay.Steering.reserve(static_cast<std::size_t>(runs));
    for (std::uint64_t i = 0; i < runs && in.Ok(); ++i)
    {
        // The bound is the longest possible run with the highest code. A stored 42 splits into
        // code 2 and length 10.
        const std::uint64_t packed = in.Unsigned("a steering run", (maxSteps << 2) | 3);
        const auto code = static_cast<std::uint8_t>(packed & 3);
        const std::uint64_t length = packed >> 2;
        if (in.Ok() && length == 0)
            in.Fail("invalid replay: a steering run of no steps");
        // The total cannot overflow: one length is at most maxSteps, and the loop ends as soon as
        // the sum passes it.
        steps += length;
        if (in.Ok() && steps > maxSteps)
            in.Fail("invalid replay: more steering steps than its frames can hold");
        replay.Steering.push_back({code, static_cast<std::uint32_t>(length)});
    }
    // An input takes at least two bytes, its frame distance and its kind, so half the bytes left
    // is the most there can be.
    const std::uint64_t inputs = in.Unsigned("the input count", in.Left() / 2);
    replay.Inputs.reserve(static_cast<std::size_t>(inputs));
    std::uint64_t frame = 0;
    std::array<std::uint32_t, 256> lastPlace{};
    for (std::uint64_t i = 0; i < inputs && in.Ok(); ++i)
    {
        ReplayInput input;
        // The room shrinks with the frame reached: in a level of 600 frames, an input after frame
        // 580 may be at most 20 later. So the subtraction never drops below zero.
        frame += in.Unsigned("an input's frame", replay.Frames - frame);
        input.Frame = static_cast<std::uint32_t>(frame);
        const std::uint64_t head = in.Unsigned("an input's kind", (std::uint64_t{255} << 3) | 7);
        input.What = static_cast<ReplayInput::Kind>(head & 3);
        const bool same = (head & 4) != 0;
        const std::uint64_t zigzagged = head >> 3;
        // Undoes the zigzag form: 0, 1, 2, 3 become 0, -1, 1, -2, and the largest, 255, becomes
        // -128.
        input.Finger = static_cast<std::int8_t>(static_cast<std::int64_t>(zigzagged >> 1) ^
                                                -static_cast<std::int64_t>(zigzagged & 1));
        // A back press has to be recorded with finger 0, or the file Encode makes of it is refused
        // here.
        if (in.Ok() && input.What == ReplayInput::Kind::BACK && (same || input.Finger != 0))
            in.Fail("invalid replay: a back press with a finger");
        // A new position replaces the finger's last one just as in Encode; if the two tables
        // drifted apart, later repeats would land in the wrong place.
        if (input.What != ReplayInput::Kind::BACK)
        {
            const std::size_t finger = static_cast<std::uint8_t>(input.Finger);
            if (!same)
                lastPlace[finger] =
                    static_cast<std::uint32_t>(in.Unsigned("a touch's position", M_MAX_PLACE));
            _unpackPlace(lastPlace[finger], input);
        }
        replay.Inputs.push_back(input);
    }
    const std::uint64_t boosters = in.Unsigned("the booster count", in.Left() / 2);
    replay.Boosters.reserve(static_cast<std::size_t>(boosters));
    std::uint64_t step = 0;
    for (std::uint64_t i = 0; i < boosters && in.Ok(); ++i)
    {
        ReplayBooster booster;
        // The same shrinking bound as for inputs, counted in physics steps instead of frames.
        step += in.Unsigned("a booster's step", maxSteps - step);
        booster.Step = static_cast<std::uint32_t>(step);
        const auto type = static_cast<std::int64_t>(in.Unsigned("a booster's kind", 255));
        if (in.Ok() && !_isBooster(type))
            in.Fail("invalid replay: a booster of kind " + std::to_string(type) + " is no booster");
        booster.Type = static_cast<LevelObjectTypeEnum>(type);
        replay.Boosters.push_back(booster);
    }
    const std::uint64_t revivals = in.Unsigned("the revival count", in.Left() / 2);
    replay.Revivals.reserve(static_cast<std::size_t>(revivals));
    frame = 0;
    for (std::uint64_t i = 0; i < revivals && in.Ok(); ++i)
    {
        ReplayRevival revival;
        frame += in.Unsigned("a revival's frame", replay.Frames - frame);
        revival.Frame = static_cast<std::uint32_t>(frame);
        revival.PaidWithLives = in.Unsigned("how a revival was paid", 1) != 0;
        replay.Revivals.push_back(revival);
    }

    LevelOutcome& claim = replay.Claim;
    claim.Level = replay.Level;
    claim.Goal = static_cast<std::int32_t>(in.Unsigned("the goal", M_MAX_BOXES));
    claim.BoxesPickedUp = static_cast<std::int32_t>(in.Unsigned("the boxes picked up", M_MAX_BOXES));
    claim.BoxesSaved = static_cast<std::int32_t>(in.Unsigned("the boxes saved", M_MAX_BOXES));
    const std::uint64_t ending = in.Unsigned("the ending", 3);
    claim.Ended = (ending & 1) != 0;
    claim.Won = (ending & 2) != 0;
    // Of the four endings, 0, 1 and 3 pass; 2 would be a win without an end.
    if (in.Ok() && claim.Won && !claim.Ended)
        in.Fail("invalid replay: a level won that never ended");
    // PLANET serves as the upper bound and so has to stay the highest cause; one added above it
    // would be refused.
    claim.Cause =
        static_cast<DeathCause>(in.Unsigned("the cause", static_cast<std::uint64_t>(DeathCause::PLANET)));
    claim.GameTime = in.Real("the level's time", 0.0, MAX_FRAMES / 60.0);
    // Bytes left over mean that writer and reader disagree about the layout, even if each value
    // passed its own check.
    if (in.Ok() && !in.AtEnd())
        in.Fail("invalid replay: " + std::to_string(in.Left()) + " bytes after its last value");

    // Failures remembered since the version check come out here. The result's replay is still
    // untouched, so a caller gets an error and never a half-filled recording.
    if (!in.Ok())
    {
        result.Error = in.Error();
        return result;
    }
    result.Replay = std::move(replay);
    return result;
}

} // namespace game
