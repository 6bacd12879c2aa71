#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Scene.h"

#include <SDL.h>
#include <gtest/gtest.h>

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

INSTANTIATE_TEST_SUITE_P(SilentAndAudible, AudioSourceOneShots, testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Silent" : "Audible"; });

} // namespace
