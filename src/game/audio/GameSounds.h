// Every sound of the game, synthesised in code once at start-up and set as the sound
// manager's clips: clicks, explosions, pick-ups, pop-ups, coins, radio voices, boosters,
// the turning hum, the shop draw and the two music loops. The same samples every run.
#pragma once

#include "engine/audio/SampleBuffer.h"

#include <string>
#include <vector>

namespace engine
{
class AudioDevice;
}

namespace game
{

class SoundManager;

class GameSounds
{
public:
    static constexpr int EXPLOSION_VARIANTS = 4;

    // One synthesised sound, named after the manager's field it fills ("Btn",
    // "Explosions[2]").
    struct Rendered
    {
        std::string Name;
        engine::SampleBuffer Pcm;
    };

    // Synthesises every sound at the device's rate and sets the manager's clips
    // (replacing Explosions with EXPLOSION_VARIANTS variants).
    static void Fill(SoundManager& manager, const engine::AudioDevice& device);
    // Every sound as PCM at sampleRate, in a fixed order: for level checks and tools.
    static std::vector<Rendered> SynthesiseAll(int sampleRate);
};

} // namespace game
