// Cost of the game's sounds at start-up: synthesising every clip (the two music loops
// are nearly all of it), and filling the sound manager through a real mixer (dummy
// driver), which adds the conversion into the device format.
#include "game/audio/GameSounds.h"
#include "game/audio/SoundManager.h"
#include "game/session/GameSession.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace
{

void BM_SynthesiseEverySound(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(game::GameSounds::SynthesiseAll(44100));
}
BENCHMARK(BM_SynthesiseEverySound)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FillSoundManager(benchmark::State& state)
{
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Log::SetEcho(false);
    engine::Scene scene;
    scene.AddService(std::make_unique<game::GameSession>()); // the sound manager reads its settings there
    auto& device = scene.AddService(std::make_unique<engine::AudioDevice>());
    device.Open(state.range(0) == 1);
    auto& manager = scene.CreateObject("SoundManager").AddComponent<game::SoundManager>();
    for (auto _ : state)
        game::GameSounds::Fill(manager, device);
    engine::Log::SetEcho(true);
}
BENCHMARK(BM_FillSoundManager)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("silent")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace
