#include "game/audio/SoundManager.h"
#include "game/session/GameSession.h"
#include "scene/SceneServices.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

// One run of the game as far as sound goes: a silent audio device, the stored
// preferences in a data folder that outlives the run, and the manager with short clips.
class SoundManagerTest : public testing::Test
{
protected:
    static constexpr float M_COLLECT_SECONDS = 1.0f;

    SoundManagerTest() { StartRun(); }

    void StartRun()
    {
        engine::Time::Reset();
        Scene = std::make_unique<engine::Scene>();
        Loop = std::make_unique<engine::Loop>(*Scene);
        const engine::DataFolder folder(Data.Path());
        scene::SceneServiceOptions options;
        options.Audio = true; // headless
        options.Folder = &folder;
        Device = scene::AddSceneServices(*Scene, *Loop, options, {}).Audio;
        Preferences = Scene->Service<engine::Preferences>();
        auto& object = Scene->CreateObject("SoundManager");
        Manager = &object.AddComponent<game::SoundManager>();
        Manager->Collect.clip = Clip(M_COLLECT_SECONDS);
        Manager->HomeLanding.clip = Clip(40.0f);
        Manager->GameMusic.clip = Clip(30.0f);
        Manager->ShipTurn.clip = Clip(2.0f);
        Loop->Frame(0.0f); // runs Start
    }

    void Restart()
    {
        Loop.reset();
        Scene.reset();
        StartRun();
    }

    std::shared_ptr<engine::AudioClip> Clip(float seconds) const
    {
        return engine::AudioClip::CreateSilent(Device->SampleRate(),
                                               static_cast<std::size_t>(seconds * Device->SampleRate()));
    }

    // Volumes of every voice the mixer is playing, loudest first.
    std::vector<float> Voices() const
    {
        std::vector<float> volumes;
        for (int c = 0; c < engine::AudioDevice::CHANNELS; ++c)
            if (float v = Device->ChannelVolume(c); v > 0.0f)
                volumes.push_back(v);
        std::sort(volumes.rbegin(), volumes.rend());
        return volumes;
    }

    engine::AudioSource& Main() const { return *Manager->audioSource; }

    TempFolder Data;
    std::unique_ptr<engine::Scene> Scene;
    engine::AudioDevice* Device = nullptr;
    engine::Preferences* Preferences = nullptr;
    game::SoundManager* Manager = nullptr;
    std::unique_ptr<engine::Loop> Loop;
};

// Eight plays in a burst: seven overlap, each extra copy quieter, the eighth is dropped;
// 0.7 of the clip's length later the slots free again.
TEST_F(SoundManagerTest, AtMostSevenCopiesOfOneSoundOverlap)
{
    for (int i = 0; i < 8; ++i)
        Manager->PlaySound(Manager->Collect);
    EXPECT_EQ(Manager->Collect.simultaneousPlayCount, 7);
    const std::vector<float> volumes = Voices();
    ASSERT_EQ(volumes.size(), 7u);
    for (std::size_t n = 0; n < volumes.size(); ++n)
        EXPECT_FLOAT_EQ(volumes[n], 1.0f / static_cast<float>(n + 1));

    Loop->Frame(0.6f * M_COLLECT_SECONDS);
    EXPECT_EQ(Manager->Collect.simultaneousPlayCount, 7);
    Loop->Frame(0.15f * M_COLLECT_SECONDS);
    EXPECT_EQ(Manager->Collect.simultaneousPlayCount, 0);
    Manager->PlaySound(Manager->Collect); // the copies still ring, but a new one is at full volume
    EXPECT_EQ(Manager->Collect.simultaneousPlayCount, 1);
    EXPECT_EQ(Voices().size(), 8u);
    EXPECT_FLOAT_EQ(Voices().front(), 1.0f);
}

// The limit is per sound: another sound still plays at full volume.
TEST_F(SoundManagerTest, EachSoundHasItsOwnSlots)
{
    Manager->SaveBox.clip = Clip(0.5f);
    for (int i = 0; i < 7; ++i)
        Manager->PlaySound(Manager->Collect);
    Manager->PlaySound(Manager->SaveBox);
    EXPECT_EQ(Manager->SaveBox.simultaneousPlayCount, 1);
    const std::vector<float> volumes = Voices();
    EXPECT_EQ(volumes.size(), 8u);
    EXPECT_EQ(std::count(volumes.begin(), volumes.end(), 1.0f), 2);
}

// Music does not switch while it plays: the home screen stops it first.
TEST_F(SoundManagerTest, MusicSwitchesOnlyAfterAStop)
{
    Manager->PlayMusic(Manager->HomeLanding, true);
    EXPECT_EQ(Manager->musicState, game::PlayingState::Playing);
    EXPECT_EQ(Main().Clip(), Manager->HomeLanding.clip);

    Manager->PlayMusic(Manager->GameMusic, true);
    EXPECT_EQ(Main().Clip(), Manager->HomeLanding.clip);
    Loop->Frame(60.0f); // looping: still on
    EXPECT_TRUE(Main().IsPlaying());

    Manager->StopMusic();
    EXPECT_EQ(Manager->musicState, game::PlayingState::Stopped);
    EXPECT_FALSE(Main().IsPlaying());
    Manager->PlayMusic(Manager->GameMusic, true);
    EXPECT_EQ(Main().Clip(), Manager->GameMusic.clip);
    EXPECT_TRUE(Main().IsPlaying());
    EXPECT_TRUE(Main().Loop());
}

// Stopping the music leaves a click that is still ringing alone.
TEST_F(SoundManagerTest, StoppingMusicDoesNotCutEffects)
{
    Manager->PlayMusic(Manager->HomeLanding, true);
    Manager->PlaySound(Manager->Collect);
    Manager->StopMusic();
    EXPECT_EQ(Main().OneShotsPlaying(), 1);
}

// The mute choice is stored: two toggles return to the first state, and the next run
// starts with whatever was stored last.
TEST_F(SoundManagerTest, MuteIsKeptAcrossARestart)
{
    EXPECT_FALSE(Manager->IsMuted());
    EXPECT_FALSE(Main().IsMuted());
    Manager->ToggleMute();
    EXPECT_TRUE(Manager->IsMuted());
    EXPECT_TRUE(Main().IsMuted());
    Manager->ToggleMute();
    EXPECT_FALSE(Manager->IsMuted());
    EXPECT_FALSE(Main().IsMuted());
    EXPECT_EQ(Preferences->GetInt(game::SoundManager::MUTE_PREFERENCE, -1), 0);

    Manager->ToggleMute();
    Restart();
    EXPECT_TRUE(Manager->IsMuted());
    EXPECT_TRUE(Main().IsMuted());
    Manager->PlaySound(Manager->Collect);
    EXPECT_TRUE(Voices().empty()); // playing, but at no volume
    EXPECT_EQ(Main().OneShotsPlaying(), 1);
}

// Mute reaches the main source only: the turning hum answers to the music choice alone.
TEST_F(SoundManagerTest, MuteLeavesTheShipTurnHum)
{
    Manager->ToggleMute();
    Manager->PlayShipTurn();
    ASSERT_NE(Manager->AudioSource2, nullptr);
    EXPECT_NE(Manager->AudioSource2, Manager->audioSource);
    EXPECT_TRUE(Manager->AudioSource2->IsPlaying());
    EXPECT_FALSE(Manager->AudioSource2->IsMuted());
    Manager->StopShipTurn();
    EXPECT_FALSE(Manager->AudioSource2->IsPlaying());
}

// With music switched off in the preferences, neither music nor the hum plays; effects do.
TEST_F(SoundManagerTest, MusicOffSilencesMusicAndHumButNotEffects)
{
    Preferences->SetInt(game::SoundManager::MUSIC_PREFERENCE, 0);
    Restart();
    Manager->PlayMusic(Manager->HomeLanding, true);
    Manager->PlayShipTurn();
    EXPECT_EQ(Manager->musicState, game::PlayingState::Stopped);
    EXPECT_FALSE(Main().IsPlaying());
    EXPECT_FALSE(Manager->AudioSource2->IsPlaying());
    Manager->PlaySound(Manager->Collect);
    EXPECT_EQ(Voices().size(), 1u);
}

// A second manager destroys itself; the first stays the instance until it goes.
TEST_F(SoundManagerTest, OnlyOneManagerLives)
{
    EXPECT_EQ(game::SoundManager::Instance(), Manager);
    auto& second = Scene->CreateObject("SoundManager (2)");
    second.AddComponent<game::SoundManager>();
    EXPECT_TRUE(second.IsDestroyed());
    Loop->Frame(0.02f);
    EXPECT_EQ(game::SoundManager::Instance(), Manager);
    Scene->Destroy(Manager->Object());
    Loop->Frame(0.02f);
    EXPECT_EQ(game::SoundManager::Instance(), nullptr);
}

} // namespace
