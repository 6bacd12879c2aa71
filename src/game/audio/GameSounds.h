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
    // The same without holding up the first frame: the sounds the login screen plays (the
    // click, the panels' pop-ups) are set now, the others (the music's streams set up, the
    // effects rendered) are made on a thread of their own (samples only: nothing of the
    // game is read there) and set by the manager on the game's thread once they are ready,
    // well before the home screen's music. Until then such a sound plays nothing, and music
    // asked for starts when its clip comes. A silent device makes no samples, and a build without threads has none to
    // spare: Fill.
    static void FillSoon(SoundManager& manager, const engine::AudioDevice& device);
    // Every sound as PCM at sampleRate, in a fixed order: for level checks and tools.
    static std::vector<Rendered> SynthesiseAll(int sampleRate);
};

} // namespace game
