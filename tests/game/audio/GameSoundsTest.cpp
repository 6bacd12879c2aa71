#include "game/audio/GameSounds.h"
#include "game/session/GameSession.h"
#include "scene/SceneServices.h"

#include "game/audio/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"

#include "support/LoopSeams.h"

#include <gtest/gtest.h>

#include <memory>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

namespace
{

constexpr int M_RATE = 44100;

using support::LargestStep;
using support::SeamStep;

class GameSoundsTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Held by pointer so that the list is built when the suite starts, not at program load,
        // and is freed once after the last test. No test may change it, since the others compare
        // against the same samples.
        s_all = new std::vector<game::GameSounds::Rendered>(game::GameSounds::SynthesiseAll(M_RATE));
    }
    static void TearDownTestSuite() { delete s_all; }

    static const engine::SampleBuffer& Pcm(const std::string& name)
    {
        for (const auto& sound : *s_all)
            if (sound.Name == name)
                return sound.Pcm;
        // An unknown name fails the test but does not stop it, so a reference must still be
        // returned. The static empty buffer outlives the call, and its zero frames make later
        // length checks fail too.
        ADD_FAILURE() << "no sound " << name;
        static const engine::SampleBuffer none;
        return none;
    }

    // Every clip of the manager is set, each with the length of its sound.
    static void ExpectEveryClip(const game::SoundManager& manager)
    {
        const std::pair<const char*, const game::Sound*> all[] = {
            {"HomeLanding", &manager.HomeLanding},
            {"GameMusic", &manager.GameMusic},
            {"Btn", &manager.Btn},
            {"Collect", &manager.Collect},
            {"SaveBox", &manager.SaveBox},
            {"PopupShow", &manager.PopupShow},
            {"PopupHide", &manager.PopupHide},
            {"MoneyCollected", &manager.MoneyCollected},
            {"BaseMsg", &manager.BaseMsg},
            {"PirateMsg", &manager.PirateMsg},
            {"PiloteMsg", &manager.PiloteMsg},
            {"SpeedBooster", &manager.SpeedBooster},
            {"ShieldBooster", &manager.ShieldBooster},
            {"IEMBooster", &manager.IEMBooster},
            {"ShipTurn", &manager.ShipTurn},
            {"RandomShip", &manager.RandomShip},
            {"ConfirmRandomShip", &manager.ConfirmRandomShip},
        };
        for (const auto& [name, sound] : all)
        {
            ASSERT_NE(sound->clip, nullptr) << name;
            EXPECT_NEAR(sound->clip->Length(), Pcm(name).Seconds(), 1.0f / M_RATE) << name;
        }
        ASSERT_EQ(manager.Explosions.size(), static_cast<std::size_t>(game::GameSounds::EXPLOSION_VARIANTS));
        for (int v = 0; v < game::GameSounds::EXPLOSION_VARIANTS; ++v)
            EXPECT_NEAR(manager.Explosions[v].clip->Length(),
                        Pcm("Explosions[" + std::to_string(v) + "]").Seconds(), 1.0f / M_RATE);
    }

    static inline std::vector<game::GameSounds::Rendered>* s_all = nullptr;
};

// Every sound is there, audible, below full scale, without a stray or broken sample.
TEST_F(GameSoundsTest, EverySoundIsAudibleAndBelowFullScale)
{
    // Seventeen sounds with names of their own, the same number as the table in the fill test
    // below, plus one per explosion variant. A new sound needs this count raised.
    ASSERT_EQ(s_all->size(), 17u + game::GameSounds::EXPLOSION_VARIANTS);
    for (const auto& sound : *s_all)
    {
        EXPECT_GT(sound.Pcm.Frames(), 0u) << sound.Name;
        EXPECT_EQ(sound.Pcm.SampleRate, M_RATE) << sound.Name;
        const bool finite = std::all_of(sound.Pcm.Samples.begin(), sound.Pcm.Samples.end(),
                                        [](float s) { return std::isfinite(s); });
        EXPECT_TRUE(finite) << sound.Name;
        const float peak = engine::Synth::Peak(sound.Pcm);
        EXPECT_LT(peak, 0.9f) << sound.Name;
        EXPECT_GT(peak, 0.2f) << sound.Name;
        // An effect starts and ends near silence, so it never clicks in or out.
        if (sound.Name != "ShipTurn" && sound.Name != "HomeLanding" && sound.Name != "GameMusic")
        {
            EXPECT_LT(std::fabs(sound.Pcm.Samples.front()), 0.05f) << sound.Name;
            EXPECT_LT(std::fabs(sound.Pcm.Samples.back()), 0.01f) << sound.Name;
        }
    }
}

// The two music tracks run at least thirty seconds and, like the hum, loop seamlessly.
TEST_F(GameSoundsTest, LoopsAreLongEnoughAndSeamless)
{
    for (const char* music : {"HomeLanding", "GameMusic"})
        EXPECT_GE(Pcm(music).Seconds(), 30.0f) << music;
    // The limit is taken from each loop's own samples, so a loud or bright loop may have a bigger
    // step at its seam than a soft one.
    for (const char* loop : {"HomeLanding", "GameMusic", "ShipTurn"})
        EXPECT_LE(SeamStep(Pcm(loop)), LargestStep(Pcm(loop))) << loop;
}

// Filling the manager sets every clip; on a silent device the music is not rendered but
// keeps its exact length.
TEST_F(GameSoundsTest, FillSetsEveryClipWithItsLength)
{
    engine::Scene scene;
    engine::Loop loop{scene};
    scene::SceneServiceOptions options;
    options.Audio = true; // headless
    engine::AudioDevice& device = *scene::AddSceneServices(scene, loop, options, {}).Audio;
    auto& manager = scene.CreateObject("SoundManager").AddComponent<game::SoundManager>();
    game::GameSounds::Fill(manager, device);
    ExpectEveryClip(manager);
}

// On a device that plays, the login screen's sounds are there at once and the others arrive
// a few frames later, the same as Fill would make them: the first frame waits for none, and
// music asked for in between starts when its clip comes.
TEST_F(GameSoundsTest, FillSoonSetsTheFirstScreensSoundsAtOnceAndTheOthersWhenTheyAreMade)
{
    engine::Scene scene;
    engine::Loop loop{scene};
    scene::SceneServiceOptions options;
    options.Audio = true;
    options.HeadlessAudio = false; // SDL's dummy driver: a device that plays
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::AudioDevice& device = *scene::AddSceneServices(scene, loop, options, {}).Audio;
    ASSERT_FALSE(device.IsSilent());
    auto& manager = scene.CreateObject("SoundManager").AddComponent<game::SoundManager>();
    game::GameSounds::FillSoon(manager, device);
    EXPECT_NE(manager.Btn.clip, nullptr);
    EXPECT_NE(manager.PopupShow.clip, nullptr);
    EXPECT_EQ(manager.HomeLanding.clip, nullptr);
    EXPECT_EQ(manager.Collect.clip, nullptr);
    ASSERT_TRUE(manager.HasClipsPending());
    manager.PlayMusic(manager.HomeLanding, true); // the home screen, earlier than its music
    // Frames go on while the samples are made (a minute at most, however busy the machine).
    for (int frame = 0; frame < 60000 && manager.HasClipsPending(); ++frame)
    {
        loop.Frame(0.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(manager.HasClipsPending());
    ExpectEveryClip(manager);
    EXPECT_EQ(manager.audioSource->Clip(), manager.HomeLanding.clip) << "the music asked for starts when it comes";
}

} // namespace
