#include "engine/audio/OutputLimiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

constexpr int M_RATE = 44100;

// A 220 Hz stereo tone of the given amplitude, `seconds` long.
std::vector<float> Tone(float amplitude, float seconds)
{
    std::vector<float> samples;
    for (int f = 0; f < static_cast<int>(seconds * M_RATE); ++f)
    {
        const float value = amplitude * std::sin(2.0f * 3.14159265f * 220.0f * f / M_RATE);
        samples.push_back(value);
        samples.push_back(-value);
    }
    return samples;
}

float Peak(const std::vector<float>& samples, std::size_t from = 0)
{
    float peak = 0.0f;
    for (std::size_t i = from; i < samples.size(); ++i)
        peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

TEST(OutputLimiter, QuietSoundPassesUnchanged)
{
    engine::OutputLimiter limiter(M_RATE);
    const std::vector<float> dry = Tone(0.9f, 0.5f);
    std::vector<float> wet = dry;
    limiter.Process(wet.data(), wet.size() / 2, 2);
    EXPECT_EQ(wet, dry);
}

// Seven overlapping blasts summing to 2.6 × full scale never pass the ceiling, and once
// they end the gain comes back, so the music after them is at its own level again.
TEST(OutputLimiter, LoudSumStaysUnderFullScaleAndRecovers)
{
    engine::OutputLimiter limiter(M_RATE);
    std::vector<float> blast = Tone(2.6f, 0.3f);
    limiter.Process(blast.data(), blast.size() / 2, 2);
    EXPECT_LE(Peak(blast), engine::OutputLimiter::CEILING + 1e-6f);
    EXPECT_GT(Peak(blast), 0.9f); // limited, not muted

    std::vector<float> after = Tone(0.5f, 1.0f);
    limiter.Process(after.data(), after.size() / 2, 2);
    EXPECT_GT(limiter.Gain(), 0.99f);
    EXPECT_NEAR(Peak(after, after.size() / 2), 0.5f, 0.01f);
}

} // namespace
