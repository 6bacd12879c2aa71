// A ghost path to its file and back: the poses come back within the file's rounding, through
// the field's wrap-around and a heading past a whole turn; a file that is not a whole ghost
// path of this simulation version is refused with one line saying which.
#include "game/ghost/GhostPathCodec.h"

#include "game/replay/SimulationVersion.h"
#include "game/replay/VarintBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{

using game::GhostPathCodec;

constexpr float M_TURN = 2.0f * std::numbers::pi_v<float>;

game::GhostPath Flown()
{
    game::GhostPath path;
    path.SimulationVersion = game::SIMULATION_VERSION;
    path.Level = 7;
    path.Best = 0xC0FFEE11u;
    float x = 0.0f, y = 0.0f, angle = 0.0f;
    for (int step = 0; step < 400; ++step)
    {
        angle += 0.07f; // past a whole turn, more than once
        x += 0.2f * -std::sin(angle);
        y += 0.2f * std::cos(angle);
        if (step == 200)
            x = -x; // the wrap-around: the far edge in one step
        path.Poses.push_back({x, y, std::fmod(angle, M_TURN)});
    }
    return path;
}

TEST(GhostPathCodecTest, PosesComeBackWithinTheFilesRounding)
{
    const game::GhostPath path = Flown();
    const std::string bytes = GhostPathCodec::Encode(path);
    EXPECT_LT(bytes.size(), path.Poses.size() * 4) << "about three bytes a step";
    const game::GhostPathReadResult read = GhostPathCodec::Decode(bytes);
    ASSERT_TRUE(read.Path) << read.Error;
    EXPECT_EQ(read.Path->Level, path.Level);
    EXPECT_EQ(read.Path->Best, path.Best);
    ASSERT_EQ(read.Path->Poses.size(), path.Poses.size());
    for (std::size_t i = 0; i < path.Poses.size(); ++i)
    {
        const game::GhostPose& want = path.Poses[i];
        const game::GhostPose& got = read.Path->Poses[i];
        EXPECT_NEAR(got.X, want.X, 0.5f / GhostPathCodec::POSITION_STEPS_PER_UNIT) << "pose " << i;
        EXPECT_NEAR(got.Y, want.Y, 0.5f / GhostPathCodec::POSITION_STEPS_PER_UNIT) << "pose " << i;
        const float turn = std::remainder(got.Angle - want.Angle, M_TURN);
        EXPECT_NEAR(turn, 0.0f, M_TURN / GhostPathCodec::ANGLE_STEPS_PER_TURN) << "pose " << i;
    }
}

// A file sealed with a good check sum around this body: a ghost path of level 7 claiming
// count poses, then tail.
std::string Sealed(std::uint64_t count, std::string_view tail)
{
    game::VarintWriter out;
    out.Raw("SHGP", 4);
    out.Unsigned(game::SIMULATION_VERSION);
    out.Unsigned(7);
    out.Fixed32(0);
    out.Unsigned(count);
    out.Raw(tail.data(), tail.size());
    out.Fixed32(game::Crc32(out.Bytes()));
    return out.Bytes();
}

TEST(GhostPathCodecTest, AFileThatIsNotAWholeGhostPathOfThisVersionIsRefused)
{
    const std::string bytes = GhostPathCodec::Encode(Flown());
    game::GhostPath later = Flown();
    later.SimulationVersion = game::SIMULATION_VERSION + 1;
    std::string flipped = bytes;
    flipped[bytes.size() / 2] = static_cast<char>(flipped[bytes.size() / 2] ^ 0x01);
    const struct
    {
        std::string Bytes;
        std::string Says;
    } cases[] = {
        {"", "not a ghost path"},
        {"SHRP a replay, not a path", "not a ghost path"},
        {"SHGP", "truncated ghost path"},
        {bytes.substr(0, bytes.size() - 1), "damaged or truncated ghost path"},
        {flipped, "damaged or truncated ghost path"},
        {GhostPathCodec::Encode(later),
         "ghost path from simulation version " + std::to_string(game::SIMULATION_VERSION + 1) +
             "; this game runs simulation version " + std::to_string(game::SIMULATION_VERSION)},
        {Sealed(1'000'000, "\x02\x02\x02"), "invalid ghost path: the pose count is 1000000, above"},
        {Sealed(0, "x"), "invalid ghost path: 1 bytes after its last pose"},
        {Sealed(1, std::string("\x82\x80\x80\x10\x00\x00", 6)),
         "invalid ghost path: a pose beyond every field's edge"},
    };
    for (const auto& c : cases)
    {
        const game::GhostPathReadResult read = GhostPathCodec::Decode(c.Bytes);
        EXPECT_FALSE(read.Path) << c.Says;
        EXPECT_NE(read.Error.find(c.Says), std::string::npos) << read.Error;
        EXPECT_EQ(read.Error.find('\n'), std::string::npos);
    }
}

} // namespace
