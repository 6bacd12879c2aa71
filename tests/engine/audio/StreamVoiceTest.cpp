#include "engine/audio/StreamVoice.h"

#include "engine/audio/SampleStream.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

constexpr int M_RATE = 44100;
constexpr int M_MIX_FRAMES = 1024; // what the mixer asks for at a time

// A stream whose frame n holds n + 1 on both sides (exact in float), so that what the
// mixer got shows which frame it was.
class CountingStream : public engine::SampleStream
{
public:
    explicit CountingStream(std::size_t frames) : m_frames(frames) {}
    std::size_t Frames() const override { return m_frames; }
    void Restart() override { m_next = 0; }
    std::size_t Read(float* out, std::size_t frames) override
    {
        const std::size_t count = std::min(frames, m_frames - m_next);
        for (std::size_t i = 0; i < count; ++i, ++m_next)
            out[2 * i] = out[2 * i + 1] = static_cast<float>(m_next + 1);
        return count;
    }

private:
    std::size_t m_frames;
    std::size_t m_next = 0;
};

// One mixer call: the frames it added into a silent buffer, left side.
std::vector<float> Mixed(engine::StreamVoice& voice, int frames = M_MIX_FRAMES)
{
    std::vector<float> stream(static_cast<std::size_t>(frames) * 2, 0.0f);
    voice.Mix(reinterpret_cast<unsigned char*>(stream.data()),
              static_cast<int>(stream.size() * sizeof(float)));
    std::vector<float> left;
    for (std::size_t i = 0; i < stream.size(); i += 2)
        left.push_back(stream[i]);
    return left;
}

// The game tops the ring up once a frame at 60 frames a second while the mixer takes
// buffers at its own pace, on one clock. A dropped frame leaves no gap and the loop runs
// on without a seam; a stall longer than the ring does leave one.
// A song starting renders only a little of itself at once; the frames after fill the ring.
TEST(StreamVoice, FillsItsRingOverFramesNotInOne)
{
    engine::StreamVoice voice(M_RATE);
    voice.Start(std::make_shared<CountingStream>(10 * M_RATE), true);
    const auto step = static_cast<std::size_t>(engine::StreamVoice::FILL_SECONDS * M_RATE + 0.5f);
    EXPECT_EQ(voice.BufferedFrames(), step);
    voice.Fill();
    EXPECT_EQ(voice.BufferedFrames(), 2 * step);
    for (int frame = 0; frame < 30; ++frame)
        voice.Fill();
    EXPECT_EQ(voice.BufferedFrames(),
              static_cast<std::size_t>(engine::StreamVoice::RING_SECONDS * M_RATE + 0.5f));
}

TEST(StreamVoice, KeepsTheMixerFedAtSixtyFramesASecond)
{
    const struct
    {
        const char* Name;
        int StalledFrames; // frames in a row without a top-up, once, one second in
        bool Gaps;
    } cases[] = {{"steady", 0, false}, {"one dropped frame", 1, false}, {"a two-second stall", 120, true}};
    for (const auto& c : cases)
    {
        constexpr std::size_t M_LOOP = 3 * M_RATE + 123; // a few seconds, not a whole number of buffers
        engine::StreamVoice voice(M_RATE);
        voice.SetVolume(MIX_MAX_VOLUME);
        voice.SetMasterVolume(MIX_MAX_VOLUME);
        voice.Start(std::make_shared<CountingStream>(M_LOOP), true);

        const double frameSeconds = 1.0 / 60.0, mixSeconds = static_cast<double>(M_MIX_FRAMES) / M_RATE;
        double nextFrame = frameSeconds, nextMix = mixSeconds;
        int frame = 0;
        std::size_t heard = 0, wrong = 0;
        while (nextMix < 8.0)
        {
            if (nextFrame <= nextMix)
            {
                const bool stalled = frame >= 60 && frame < 60 + c.StalledFrames;
                if (!stalled)
                    voice.Fill();
                ++frame;
                nextFrame += frameSeconds;
                continue;
            }
            for (float sample : Mixed(voice))
                wrong += sample != static_cast<float>(heard++ % M_LOOP + 1) ? 1 : 0;
            nextMix += mixSeconds;
        }
        EXPECT_EQ(voice.Underruns() > 0, c.Gaps) << c.Name;
        if (!c.Gaps)
        {
            EXPECT_EQ(wrong, 0u) << c.Name;
        }
    }
}

// Stopping one song and starting another plays the new one from its first frame, however
// far it had been read before.
TEST(StreamVoice, ASongStartsAtItsBeginning)
{
    engine::StreamVoice voice(M_RATE);
    voice.SetVolume(MIX_MAX_VOLUME);
    voice.SetMasterVolume(MIX_MAX_VOLUME);
    auto home = std::make_shared<CountingStream>(10 * M_RATE);
    auto game = std::make_shared<CountingStream>(10 * M_RATE);
    std::vector<float> part(2000);
    game->Read(part.data(), 1000);

    voice.Start(home, true);
    Mixed(voice);
    voice.Stop();
    EXPECT_FALSE(voice.IsPlaying());
    voice.Start(game, true);
    const std::vector<float> first = Mixed(voice, 4);
    EXPECT_EQ(first, (std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f}));
}

// Paused, the voice neither sounds nor moves on; its volume scales it as the mixer scales
// a channel, master volume included; a stream played once ends when its last frame is heard.
TEST(StreamVoice, PausesScalesAndEnds)
{
    engine::StreamVoice voice(M_RATE);
    voice.SetVolume(MIX_MAX_VOLUME);
    voice.SetMasterVolume(MIX_MAX_VOLUME);
    voice.Start(std::make_shared<CountingStream>(6), false);
    voice.SetPaused(true);
    EXPECT_EQ(Mixed(voice, 2), (std::vector<float>{0.0f, 0.0f}));
    voice.SetPaused(false);
    voice.SetVolume(MIX_MAX_VOLUME / 2);
    EXPECT_EQ(Mixed(voice, 2), (std::vector<float>{0.5f, 1.0f}));
    voice.SetMasterVolume(0);
    EXPECT_EQ(Mixed(voice, 2), (std::vector<float>{0.0f, 0.0f}));
    EXPECT_TRUE(voice.IsPlaying());
    voice.SetMasterVolume(MIX_MAX_VOLUME);
    EXPECT_EQ(Mixed(voice, 4), (std::vector<float>{2.5f, 3.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_EQ(voice.Underruns(), 0u);
}

} // namespace
