#include "app/App.h"

#include "app/FrameStats.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavigationSurface.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/WorldRenderer.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/UiCanvas.h"
#include "scene/StressScene.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace app
{
namespace
{
constexpr float M_HEADLESS_FRAME_S = 1.0f / 60.0f;
constexpr float M_MAX_FRAME_S = 0.1f; // a longer real frame (a stall, a drag of the window) counts as this
constexpr SDL_Color M_SPACE_COLOUR{7, 11, 26, 255};

using Clock = std::chrono::steady_clock;

double _milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}
} // namespace

App::App(AppOptions options) : m_options(std::move(options)) {}

int App::Run()
{
    engine::DataFolder dataFolder(m_options.DataDir.empty() ? engine::DataFolder::DefaultPath() : m_options.DataDir);
    if (dataFolder.IsUsable())
        engine::Log::SetFile(dataFolder.PathOf("starhaul.log"));
    if (m_options.Seed)
        engine::Random::Seed(*m_options.Seed);
    engine::Time::Reset();

    // The device outlives the scene: drawables leave the renderer when the scene sweeps them.
    engine::GraphicsDevice device;
    engine::GraphicsSettings graphics;
    graphics.Headless = m_options.Headless;
    graphics.Width = m_options.Width;
    graphics.Height = m_options.Height;
    graphics.Fullscreen = m_options.Fullscreen;
    if (!device.Open(graphics))
    {
        std::fprintf(stderr, "starhaul: no display to open a window on. Run 'make demo', or pass --headless "
                             "to play without a window.\n");
        return 1;
    }

    engine::Scene scene;
    engine::Loop loop(scene);
    auto& input = scene.AddService(std::make_unique<engine::Input>());
    auto& physics = scene.AddService(std::make_unique<engine::PhysicsWorld>());
    auto& navigation = scene.AddService(std::make_unique<engine::NavigationSurface>());
    auto& animations = scene.AddService(std::make_unique<engine::AnimationSystem>());
    auto& audio = scene.AddService(std::make_unique<engine::AudioDevice>());
    auto& world = scene.AddService(std::make_unique<engine::WorldRenderer>(device));
    auto& canvas = scene.AddService(std::make_unique<engine::UiCanvas>(scene));
    audio.Open(m_options.Headless);
    audio.Mute(m_options.Mute);

    bool quit = false;
    bool paused = false;
    loop.PollInput = [&] {
        input.BeginFrame();
        const glm::ivec2 output = device.OutputSize();
        input.SetScreenSize(output.x, output.y);
        canvas.SetScreenSize(output);
        SDL_Event event;
        while (!m_options.Headless && SDL_PollEvent(&event))
        {
            if (event.type == SDL_QUIT)
                quit = true;
            else if (event.type == SDL_KEYDOWN && !event.key.repeat)
            {
                const SDL_Keycode key = event.key.keysym.sym;
                if (key == SDLK_ESCAPE)
                    quit = true;
                else if (key == SDLK_F11 || (key == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT)))
                    device.ToggleFullscreen();
            }
            else if (event.type == SDL_WINDOWEVENT)
            {
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    paused = true;
                else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    paused = false;
            }
            input.HandleEvent(event);
        }
        // Clicks fire here, before the frame hooks see the touches.
        canvas.DispatchPointer(input);
    };
    loop.StepPhysics = [&](float dt) { physics.Step(dt); };
    // Agents follow their paths once per frame, then the animations play.
    loop.StepAnimations = [&](float dt) {
        navigation.Step(dt);
        animations.Step(dt);
    };
    bool lastFrame = false;
    Clock::duration renderTime{};
    loop.Render = [&] {
        const Clock::time_point start = Clock::now();
        device.BeginFrame(M_SPACE_COLOUR);
        world.Render();
        canvas.Render(device);
        if (lastFrame && !m_options.Screenshot.empty() && device.SaveScreenshot(m_options.Screenshot))
            engine::Log::Info("Screenshot written to " + m_options.Screenshot);
        device.EndFrame();
        renderTime = Clock::now() - start;
    };
    loop.MixAudio = [&] { audio.Update(engine::Time::UnscaledDeltaTime()); };

    const bool stress = m_options.Scene == "stress";
    if (stress)
        scene::BuildStressScene(scene, m_options.Objects);

    FrameStats stats(m_options.Frames.value_or(600));
    Clock::time_point previous = Clock::now();
    for (std::uint64_t frame = 0; !quit && (!m_options.Frames || frame < *m_options.Frames); ++frame)
    {
        lastFrame = m_options.Frames && frame + 1 == *m_options.Frames;
        const Clock::time_point now = Clock::now();
        float seconds = M_HEADLESS_FRAME_S;
        if (!m_options.Headless)
            seconds = std::min(M_MAX_FRAME_S, static_cast<float>(std::chrono::duration<double>(now - previous).count()));
        previous = now;
        if (paused)
        {
            // Keep answering the window while paused, without advancing the game.
            loop.PollInput();
            SDL_Delay(50);
            continue;
        }
        const Clock::time_point start = Clock::now();
        loop.Frame(seconds);
        stats.Add(_milliseconds(Clock::now() - start - renderTime), _milliseconds(renderTime));
    }

    if (stress)
        std::printf("%s\n", stats.Line(static_cast<std::size_t>(m_options.Objects)).c_str());
    return 0;
}

} // namespace app
