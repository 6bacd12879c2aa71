#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SampleStream.h"
#include "engine/core/Scene.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace
{

// A scene with an audio device (silent or the dummy driver) and one speaker object.
class AudioSourceFixture
{
protected:
    explicit AudioSourceFixture(bool headless)
    {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
        Device = &Scene.AddService(std::make_unique<engine::AudioDevice>());
        Device->Open(headless);
        Speaker = &Scene.CreateObject("Speaker").AddComponent<engine::AudioSource>();
    }

    std::shared_ptr<engine::AudioClip> MakeClip(float seconds)
    {
        const int rate = Device->SampleRate();
        const auto frames = static_cast<std::size_t>(seconds * rate);
        return engine::AudioClip::Create(*Device, {rate, 1, std::vector<float>(frames, 0.1f)});
    }

    engine::Scene Scene;
    engine::AudioDevice* Device = nullptr;
    engine::AudioSource* Speaker = nullptr;
};

class SilentAudioSource : public AudioSourceFixture, public testing::Test
{
protected:
    SilentAudioSource() : AudioSourceFixture(true) {}
};

// Without a device every call works and the source keeps time as if it were heard.
TEST_F(SilentAudioSource, AcceptsEveryCallAndKeepsTime)
{
    ASSERT_TRUE(Device->IsSilent());
    Speaker->Play(); // no clip yet
    Speaker->PlayOneShot(nullptr);
    EXPECT_FALSE(Speaker->IsPlaying());

    Speaker->SetClip(MakeClip(1.0f));
    Speaker->SetVolume(3.0f);
    EXPECT_FLOAT_EQ(Speaker->Volume(), 1.0f);
    Speaker->SetMute(true);
    Device->Mute(true);
    Speaker->Play();
    EXPECT_TRUE(Speaker->IsPlaying());
    Speaker->Pause();
    EXPECT_FALSE(Speaker->IsPlaying());
    Device->Update(5.0f); // a paused clip does not run out
    Speaker->UnPause();
    EXPECT_TRUE(Speaker->IsPlaying());
    Device->Update(0.6f);
    EXPECT_TRUE(Speaker->IsPlaying());
    Device->Update(0.6f);
    EXPECT_FALSE(Speaker->IsPlaying());

    Speaker->SetLoop(true);
    Speaker->Play();
    Device->Update(10.0f);
    EXPECT_TRUE(Speaker->IsPlaying());
    Speaker->Stop();
    EXPECT_FALSE(Speaker->IsPlaying());
    EXPECT_EQ(Device->ActiveVoices(), 0);
}

// Once a sound has ended its channel goes to the next sound; stopping the old source
// must not silence the newcomer.
TEST_F(SilentAudioSource, AnEndedVoiceCannotStopTheChannelsNextSound)
{
    auto& other = Scene.CreateObject("Other").AddComponent<engine::AudioSource>();
    Speaker->SetClip(MakeClip(0.1f));
    Speaker->Play();
    Device->Update(0.2f);
    other.SetClip(MakeClip(1.0f));
    other.Play();
    Speaker->Stop();
    Speaker->Pause();
    EXPECT_TRUE(other.IsPlaying());
}

class AudioSourceOneShots : public AudioSourceFixture, public testing::TestWithParam<bool>
{
protected:
    AudioSourceOneShots() : AudioSourceFixture(GetParam()) {}
};

// One-shots overlap each other and the main clip, each on its own channel at the
// source's volume times its own scale, until the mixer is full. Stop ends the main clip
// only; deactivating the object ends everything.
TEST_P(AudioSourceOneShots, OverlapOnFreeChannels)
{
    auto shot = MakeClip(2.0f);
    Speaker->SetVolume(0.8f);
    Speaker->SetClip(MakeClip(2.0f));
    Speaker->Play();
    Speaker->PlayOneShot(shot);
    Speaker->PlayOneShot(shot, 0.5f);
    EXPECT_EQ(Speaker->OneShotsPlaying(), 2);
    EXPECT_TRUE(Speaker->IsPlaying());
    ASSERT_EQ(Device->ActiveVoices(), 3);
    EXPECT_FLOAT_EQ(Device->ChannelVolume(0), 0.8f);
    EXPECT_FLOAT_EQ(Device->ChannelVolume(1), 0.8f);
    EXPECT_FLOAT_EQ(Device->ChannelVolume(2), 0.4f);
    Speaker->SetMute(true);
    EXPECT_FLOAT_EQ(Device->ChannelVolume(2), 0.0f);

    for (int i = 0; i < engine::AudioDevice::CHANNELS; ++i)
        Speaker->PlayOneShot(shot);
    EXPECT_EQ(Device->ActiveVoices(), engine::AudioDevice::CHANNELS);
    EXPECT_EQ(Speaker->OneShotsPlaying(), engine::AudioDevice::CHANNELS - 1);

    Speaker->Stop();
    EXPECT_FALSE(Speaker->IsPlaying());
    EXPECT_EQ(Speaker->OneShotsPlaying(), engine::AudioDevice::CHANNELS - 1);
    Speaker->Object().SetActive(false);
    EXPECT_EQ(Device->ActiveVoices(), 0);
    EXPECT_EQ(Speaker->OneShotsPlaying(), 0);
}

// A quiet stream of a few seconds, for streamed clips.
class QuietStream : public engine::SampleStream
{
public:
    std::size_t Frames() const override { return 3 * 44100; }
    void Restart() override { m_next = 0; }
    std::size_t Read(float* out, std::size_t frames) override
    {
        const std::size_t count = std::min(frames, Frames() - m_next);
        std::fill_n(out, 2 * count, 0.01f);
        m_next += count;
        return count;
    }

private:
    std::size_t m_next = 0;
};

class AudibleAudioSource : public AudioSourceFixture, public testing::Test
{
protected:
    AudibleAudioSource() : AudioSourceFixture(false) {}
};

// A streamed clip plays as the main clip the way a held one does, beside one-shots; one
// stream sounds at a time, so another source starting one ends the first.
TEST_F(AudibleAudioSource, PlaysAStreamedClipAsItsMainClip)
{
    ASSERT_FALSE(Device->IsSilent());
    auto music = engine::AudioClip::CreateStreamed(*Device, std::make_shared<QuietStream>());
    ASSERT_NE(music->Stream(), nullptr);
    Speaker->SetClip(music);
    Speaker->SetLoop(true);
    Speaker->Play();
    Speaker->PlayOneShot(MakeClip(2.0f));
    EXPECT_TRUE(Speaker->IsPlaying());
    EXPECT_EQ(Device->ActiveVoices(), 2);
    Speaker->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(Device->ChannelVolume(0), 0.5f);
    Speaker->Pause();
    EXPECT_FALSE(Speaker->IsPlaying());
    Speaker->UnPause();
    Device->Update(0.02f);
    EXPECT_TRUE(Speaker->IsPlaying());

    auto& other = Scene.CreateObject("Other").AddComponent<engine::AudioSource>();
    other.SetClip(engine::AudioClip::CreateStreamed(*Device, std::make_shared<QuietStream>()));
    other.Play();
    EXPECT_TRUE(other.IsPlaying());
    EXPECT_FALSE(Speaker->IsPlaying());
    Speaker->Stop(); // its voice has ended: the other stream plays on
    EXPECT_TRUE(other.IsPlaying());
    other.Stop();
    EXPECT_EQ(Device->ActiveVoices(), 1); // the one-shot
}

// On a silent device a streamed clip keeps only its length.
TEST_F(SilentAudioSource, AStreamedClipIsSilentButKeepsItsLength)
{
    auto music = engine::AudioClip::CreateStreamed(*Device, std::make_shared<QuietStream>());
    EXPECT_EQ(music->Stream(), nullptr);
    EXPECT_FLOAT_EQ(music->Length(), 3.0f);
}

INSTANTIATE_TEST_SUITE_P(SilentAndAudible, AudioSourceOneShots, testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Silent" : "Audible"; });

} // namespace
