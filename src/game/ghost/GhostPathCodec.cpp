/*
 * Packs a ghost path into a compact byte string and reads it back. Positions and headings are
 * rounded to whole steps, and each pose is stored as its difference from the one before, counting
 * from zero, so both directions must keep the same running x, y and angle. Encode closes the bytes
 * with a check sum over all that precedes it. Decode tests size, mark, check sum and simulation
 * version before it reads a pose, and returns either a path or an error text.
 */
#include "game/ghost/GhostPathCodec.h"

#include "game/replay/SimulationVersion.h"
#include "game/replay/VarintBytes.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace game
{
namespace
{

constexpr char M_MARK[4] = {'S', 'H', 'G', 'P'};
constexpr std::size_t M_CHECK_BYTES = 4;
constexpr std::uint64_t M_MAX_LEVEL = 1'000'000;               // as a replay's
constexpr std::int64_t M_MAX_POSITION = std::int64_t{1} << 24; // 131,072 units: far past every field's edge
constexpr std::int64_t M_TURN = static_cast<std::int64_t>(GhostPathCodec::ANGLE_STEPS_PER_TURN);

std::int64_t _positionSteps(float units)
{
    return std::llround(static_cast<double>(units) * GhostPathCodec::POSITION_STEPS_PER_UNIT);
}

// The heading in steps of a turn, from 0 to a whole turn less one.
std::int64_t _angleSteps(float radians)
{
    const std::int64_t steps = std::llround(static_cast<double>(radians) / (2.0 * std::numbers::pi) *
                                            GhostPathCodec::ANGLE_STEPS_PER_TURN);
    // The remainder keeps the sign of its left side, so a turn is added and the remainder taken
    // again: -1 step becomes M_TURN - 1, and a full turn becomes 0.
    return ((steps % M_TURN) + M_TURN) % M_TURN;
}

// A turn from one heading to the next the short way round: a step never turns far.
std::int64_t _turnSteps(std::int64_t from, std::int64_t to)
{
    // From M_TURN - 1 to 0 the plain difference is 1 - M_TURN, which comes out as a turn of 1. An
    // exact half turn either way comes out as -M_TURN / 2, within the range Decode accepts.
    std::int64_t turn = (to - from) % M_TURN;
    if (turn >= M_TURN / 2)
        turn -= M_TURN;
    else if (turn < -M_TURN / 2)
        turn += M_TURN;
    return turn;
}

} // namespace

std::string GhostPathCodec::Encode(const GhostPath& path)
{
    VarintWriter out;
    out.Raw(M_MARK, sizeof(M_MARK));
    out.Unsigned(path.SimulationVersion);
    out.Unsigned(static_cast<std::uint64_t>(path.Level));
    out.Fixed32(path.Best);
    out.Unsigned(path.Poses.size());
    std::int64_t x = 0, y = 0, angle = 0;
    for (const GhostPose& pose : path.Poses)
    {
        // Differences are taken between rounded absolute positions, so rounding errors do not add
        // up along the path.
        const std::int64_t nextX = _positionSteps(pose.X);
        const std::int64_t nextY = _positionSteps(pose.Y);
        const std::int64_t nextAngle = _angleSteps(pose.Angle);
        out.Signed(nextX - x);
        out.Signed(nextY - y);
        out.Signed(_turnSteps(angle, nextAngle));
        x = nextX;
        y = nextY;
        angle = nextAngle;
    }
    // The sum is computed before its own four bytes are appended, so it covers everything from the
    // mark to the last pose.
    out.Fixed32(Crc32(out.Bytes()));
    return std::move(out.Bytes());
}

GhostPathReadResult GhostPathCodec::Decode(std::string_view bytes)
{
    GhostPathReadResult result;
    if (bytes.size() > MAX_FILE_BYTES)
    {
        result.Error =
            "invalid ghost path: " + std::to_string(bytes.size()) + " bytes, more than any ghost path holds";
        return result;
    }
    if (bytes.size() < sizeof(M_MARK) || std::memcmp(bytes.data(), M_MARK, sizeof(M_MARK)) != 0)
    {
        result.Error = "not a ghost path: the file does not start with a ghost path's mark";
        return result;
    }
    // Keeps the subtraction below from wrapping and leaves the mark whole in the body: the
    // shortest file let through has 8 bytes, 4 of mark and 4 of check sum.
    if (bytes.size() < sizeof(M_MARK) + M_CHECK_BYTES)
    {
        result.Error = "truncated ghost path: it ends before its first values";
        return result;
    }
    const std::string_view body = bytes.substr(0, bytes.size() - M_CHECK_BYTES);
    if (Crc32(body) != ReadFixed32(bytes.substr(body.size())))
    {
        result.Error = "damaged or truncated ghost path: its check sum does not match its contents";
        return result;
    }

    VarintReader in(body.substr(sizeof(M_MARK)), "ghost path");
    GhostPath path;
    path.SimulationVersion = static_cast<std::uint32_t>(in.Unsigned("the simulation version", 0xFFFFFFFFu));
    // Ok is asked first so that a failed read is reported as such and not as a foreign version.
    if (in.Ok() && path.SimulationVersion != SIMULATION_VERSION)
    {
        result.Error = "ghost path from simulation version " + std::to_string(path.SimulationVersion) +
                       "; this game runs simulation version " + std::to_string(SIMULATION_VERSION);
        return result;
    }
    path.Level = static_cast<std::int32_t>(in.Unsigned("the level", M_MAX_LEVEL));
    path.Best = in.Fixed32("the best run's check sum");
    // Three bytes at least a pose: a hostile count cannot reserve more than the file holds.
    const std::uint64_t count =
        in.Unsigned("the pose count", std::min<std::uint64_t>(MAX_POSES, in.Left() / 3));
    // With 30 bytes left, for example, no more than ten poses can be reserved.
    path.Poses.reserve(static_cast<std::size_t>(count));
    std::int64_t x = 0, y = 0, angle = 0;
    for (std::uint64_t i = 0; i < count && in.Ok(); ++i)
    {
        // The widest legal move runs from one edge to the opposite one, hence twice the limit. The
        // sum stays within three times the limit before it is checked, far from overflowing.
        x += in.Signed("a pose's move across", -2 * M_MAX_POSITION, 2 * M_MAX_POSITION);
        y += in.Signed("a pose's move up", -2 * M_MAX_POSITION, 2 * M_MAX_POSITION);
        angle += in.Signed("a pose's turn", -M_TURN / 2, M_TURN / 2);
        if (in.Ok() && (std::abs(x) > M_MAX_POSITION || std::abs(y) > M_MAX_POSITION))
            in.Fail("invalid ghost path: a pose beyond every field's edge");
        // Brings the sum back into the range _angleSteps uses: M_TURN - 1 plus a turn of 1 gives
        // 0.
        angle = ((angle % M_TURN) + M_TURN) % M_TURN;
        path.Poses.push_back(
            {static_cast<float>(static_cast<double>(x) / POSITION_STEPS_PER_UNIT),
             static_cast<float>(static_cast<double>(y) / POSITION_STEPS_PER_UNIT),
             static_cast<float>(static_cast<double>(angle) / ANGLE_STEPS_PER_TURN * 2.0 * std::numbers::pi)});
    }
    // Catches a count smaller than the number of poses stored, which the loop alone would not
    // notice.
    if (in.Ok() && !in.AtEnd())
        in.Fail("invalid ghost path: " + std::to_string(in.Left()) + " bytes after its last pose");
    if (!in.Ok())
    {
        result.Error = in.Error();
        return result;
    }
    // Filled in only after every check, so poses pushed before a failed read never reach the
    // caller.
    result.Path = std::move(path);
    return result;
}

} // namespace game
