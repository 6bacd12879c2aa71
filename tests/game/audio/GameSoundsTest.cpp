#include "game/audio/GameSounds.h"
#include "game/session/GameSession.h"
#include "scene/SceneServices.h"

#include "game/audio/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Synth.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"

#include "support/LoopSeams.h"

#include <gtest/gtest.h>

#include <memory>

#include <algorithm>
#include <cmath>
#include <string>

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
        s_all = new std::vector<game::GameSounds::Rendered>(game::GameSounds::SynthesiseAll(M_RATE));
    }
    static void TearDownTestSuite() { delete s_all; }

    static const engine::SampleBuffer& Pcm(const std::string& name)
    {
        for (const auto& sound : *s_all)
            if (sound.Name == name)
                return sound.Pcm;
        ADD_FAILURE() << "no sound " << name;
        static const engine::SampleBuffer none;
        return none;
    }

    static inline std::vector<game::GameSounds::Rendered>* s_all = nullptr;
};

// Every sound is there, audible, below full scale, without a stray or broken sample.
TEST_F(GameSoundsTest, EverySoundIsAudibleAndBelowFullScale)
{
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

    const std::pair<const char*, const game::Sound*> sounds[] = {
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
    for (const auto& [name, sound] : sounds)
    {
        ASSERT_NE(sound->clip, nullptr) << name;
        EXPECT_EQ(sound->clip->Frames(), Pcm(name).Frames()) << name;
    }
    ASSERT_EQ(manager.Explosions.size(), static_cast<std::size_t>(game::GameSounds::EXPLOSION_VARIANTS));
    for (int v = 0; v < game::GameSounds::EXPLOSION_VARIANTS; ++v)
        EXPECT_EQ(manager.Explosions[v].clip->Frames(),
                  Pcm("Explosions[" + std::to_string(v) + "]").Frames());
}

} // namespace
