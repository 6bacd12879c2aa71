/*
 * Makes clips from raw samples and compares their length, frame count and stored bytes with what
 * the device's format calls for. SDL's dummy driver stands in for sound hardware. The length tests
 * run on both a silent and an audible device: a silent one gives a clip no mixer chunk, but its
 * length and frame count must still be right.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace
{

// A frame is one sample for each channel, so 22050 frames at 44100 Hz last half a second in mono
// or stereo.
struct ClipCase
{
    int SampleRate;
    int Channels;
    std::size_t Frames;
};

class AudioClipLength : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        // The final 0 keeps a driver already set in the environment.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
        m_device.Open(GetParam());
    }
    engine::AudioDevice m_device;
};

// The length comes from the source samples, whatever the device's rate and layout, and
// an audible clip holds exactly that much audio in the device's format.
TEST_P(AudioClipLength, MatchesTheSampleCount)
{
    const ClipCase cases[] = {
        {44100, 1, 44100}, {44100, 2, 22050}, {22050, 1, 11025}, {48000, 2, 4800}, {44100, 1, 1},
    };
    for (const ClipCase& c : cases)
    {
        engine::SampleBuffer pcm{c.SampleRate, c.Channels, std::vector<float>(c.Frames * c.Channels, 0.25f)};
        auto clip = engine::AudioClip::Create(m_device, pcm);
        EXPECT_FLOAT_EQ(clip->Length(), static_cast<float>(c.Frames) / c.SampleRate) << c.SampleRate;
        EXPECT_EQ(clip->Frames(), c.Frames);
        if (m_device.IsSilent())
        {
            EXPECT_EQ(clip->Chunk(), nullptr);
            continue;
        }
        ASSERT_NE(clip->Chunk(), nullptr);
        const engine::AudioFormat& out = m_device.Format();
        const double frameBytes = SDL_AUDIO_BITSIZE(out.Format) / 8.0 * out.Channels;
        // Resampling changes the frame count by the ratio of the rates: 11025 frames at 22050 Hz
        // become 22050 on a 44100 Hz device. The check allows two frames for the converter's
        // rounding.
        const double expected = frameBytes * static_cast<double>(c.Frames) * out.SampleRate / c.SampleRate;
        EXPECT_NEAR(clip->Chunk()->alen, expected, frameBytes * 2) << c.SampleRate << " Hz, " << c.Channels;
    }
}

// Samples already in the device's format are played as they are, whether copied from
// the buffer or taken from it.
TEST(AudioClip, InTheDeviceFormatKeepsTheSamplesAsTheyAre)
{
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::AudioDevice device;
    ASSERT_TRUE(device.Open(false));
    const engine::AudioFormat& out = device.Format();
    engine::SampleBuffer pcm{out.SampleRate, out.Channels, {}};
    for (int i = 0; i < 3001 * out.Channels; ++i)
        pcm.Samples.push_back(std::sin(0.01f * static_cast<float>(i)) * 0.5f);
    const std::vector<float> expected = pcm.Samples;
    // The copying case must come first, because the second pass moves the samples out of pcm. The
    // expected values were copied before either.
    for (const bool taken : {false, true})
    {
        auto clip = taken ? engine::AudioClip::Create(device, std::move(pcm))
                          : engine::AudioClip::Create(device, pcm);
        ASSERT_NE(clip->Chunk(), nullptr) << taken;
        EXPECT_EQ(clip->Frames(), 3001u) << taken;
        // The chunk's length is in bytes, so this also requires the device to use 32-bit samples,
        // which are then read back as floats.
        ASSERT_EQ(clip->Chunk()->alen, expected.size() * sizeof(float)) << taken;
        const float* samples = reinterpret_cast<const float*>(clip->Chunk()->abuf);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), samples)) << taken;
    }
}

INSTANTIATE_TEST_SUITE_P(SilentAndAudible, AudioClipLength, testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Silent" : "Audible"; });

} // namespace
