#include "app/GameRuntime.h"

#include "app/Autopilot.h"
#include "app/DevelopmentStart.h"
#include "app/MainButton.h"
#include "app/PlatformServices.h"
#include "app/ZoomArtWarmUp.h"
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
#include "engine/storage/Preferences.h"
#include "engine/storage/Resources.h"
#include "engine/ui/UiCanvas.h"
#include "game/flow/GameManager.h"
#include "game/flow/ScreenRouter.h"
#include "game/screens/PauseCard.h"
#include "game/session/GameSession.h"
#include "game/text/GameLanguage.h"
#include "scene/GameScene.h"
#include "scene/StressScene.h"

#include <cstdio>

namespace app
{
namespace
{
constexpr SDL_Color M_SPACE_COLOUR{7, 11, 26, 255};

double _milliseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}
} // namespace

GameRuntime::GameRuntime(AppOptions options) : m_options(std::move(options)) {}

GameRuntime::~GameRuntime()
{
    // The scene's objects go before the services they registered with and the device.
    m_development.reset();
    m_autopilot.reset();
    if (m_platform)
        m_platform->Disconnect();
    m_loop.reset();
    m_scene.reset();
    m_device.reset();
}

bool GameRuntime::Open()
{
    m_dataFolder = std::make_unique<engine::DataFolder>(
        m_options.DataDir.empty() ? engine::DataFolder::DefaultPath() : m_options.DataDir);
    if (m_dataFolder->IsUsable())
        engine::Log::SetFile(m_dataFolder->PathOf("starhaul.log"));
    if (m_options.Seed)
        engine::Random::Seed(*m_options.Seed);
    engine::Time::Reset();

    m_device = std::make_unique<engine::GraphicsDevice>();
    engine::GraphicsSettings graphics;
    graphics.Headless = m_options.Headless;
    graphics.Width = m_options.Width;
    graphics.Height = m_options.Height;
    graphics.Fullscreen = m_options.Fullscreen;
    graphics.IconPath = engine::Resources::DefaultRoot() + "/desktop/starhaul.svg";
    if (!m_device->Open(graphics))
    {
        // Headless needs no display: only the off-screen frame can have failed (the line above says why).
        if (m_options.Headless)
            std::fprintf(stderr,
                         "starhaul: cannot make the %dx%d off-screen frame. Pass a smaller --size, "
                         "for example 540x960.\n",
                         m_options.Width, m_options.Height);
        else
            std::fprintf(stderr,
                         "starhaul: no display to open a window on. Run 'make demo', or pass --headless "
                         "to play without a window.\n");
        return false;
    }

    m_scene = std::make_unique<engine::Scene>();
    m_loop = std::make_unique<engine::Loop>(*m_scene);
    engine::Scene& scene = *m_scene;
    m_input = &scene.AddService(std::make_unique<engine::Input>());
    if (!m_options.Headless)
        m_input->OpenControllers();
    m_physics = &scene.AddService(std::make_unique<engine::PhysicsWorld>());
    m_navigation = &scene.AddService(std::make_unique<engine::NavigationSurface>());
    m_animations = &scene.AddService(std::make_unique<engine::AnimationSystem>());
    m_audio = &scene.AddService(std::make_unique<engine::AudioDevice>());
    scene.AddService(std::make_unique<engine::Preferences>(*m_dataFolder));
    m_world = &scene.AddService(std::make_unique<engine::WorldRenderer>(*m_device));
    m_canvas = &scene.AddService(std::make_unique<engine::UiCanvas>(scene));
    m_audio->Open(m_options.Headless);
    m_audio->Mute(m_options.Mute);

    m_loop->PollInput = [this] {
        m_input->BeginFrame();
        const glm::ivec2 output = m_device->OutputSize();
        m_input->SetScreenSize(output.x, output.y);
        m_canvas->SetScreenSize(output);
        if (PumpEvents)
            PumpEvents(*m_input);
        if (m_input->BackPressed())
            _back();
        if (m_platform)
            m_platform->Update(engine::Time::UnscaledDeltaTime());
        if (m_autopilot)
            m_autopilot->Steer(*m_input);
        // Clicks fire here, before the frame hooks see the touches.
        m_canvas->DispatchPointer(*m_input);
        if (m_development)
            m_development->Update(*m_input);
    };
    m_loop->StepPhysics = [this](float dt) { m_physics->Step(dt); };
    // Agents follow their paths once per frame, then the animations play.
    m_loop->StepAnimations = [this](float dt) {
        m_navigation->Step(dt);
        m_animations->Step(dt);
    };
    m_loop->Render = [this] { _render(); };
    m_loop->MixAudio = [this] { m_audio->Update(engine::Time::UnscaledDeltaTime()); };
    return _buildScene();
}

bool GameRuntime::_buildScene()
{
    if (m_options.Scene == "stress")
    {
        scene::BuildStressScene(*m_scene, m_options.Objects);
        return true;
    }
    // The run's shared state comes first: the platform's set-up already fills it.
    m_scene->AddService(std::make_unique<game::GameSession>());
    if (!m_options.Language.empty())
        game::GameLanguage::Choose({m_options.Language, m_options.Country});
    m_platform = std::make_unique<PlatformServices>(*m_dataFolder, m_options.GameServiceUser);
    m_platform->AddTo(*m_scene);
    const scene::GameScene game = scene::BuildGameScene(*m_scene);
    if (!game.GameManager)
        return false;
    m_manager = game.GameManager;
    m_pause = game.PauseCard;
    if (m_pause)
        m_pause->SignalQuit.Connect([this] { m_quit = true; }).Release(); // the card dies with the scene
    m_input->TapPoint = [this] { return MainButtonPoint(*m_canvas, m_input->ScreenSize()); };
    if (game.Camera)
        WarmUpZoomArt(*game.Camera, *m_world, *m_device);
    m_platform->Connect(*m_scene, *m_manager, *m_canvas);
    m_development = std::make_unique<DevelopmentStart>(*m_manager, *m_canvas, m_options.Headless);
    if (!m_development->Prepare(m_options.Level))
        return false;
    if (m_options.Autopilot)
        m_autopilot = std::make_unique<Autopilot>();
    return true;
}

void GameRuntime::_render()
{
    const Clock::time_point start = Clock::now();
    m_device->BeginFrame(M_SPACE_COLOUR);
    m_world->Render();
    m_canvas->Render(*m_device);
    if (!m_screenshotPath.empty())
    {
        if (m_device->SaveScreenshot(m_screenshotPath))
            engine::Log::Info("Screenshot written to " + m_screenshotPath);
        m_screenshotPath.clear();
    }
    m_device->EndFrame();
    m_renderTime = Clock::now() - start;
}

void GameRuntime::Frame(float seconds)
{
    const Clock::time_point start = Clock::now();
    m_loop->Frame(m_options.Headless || m_options.FixedFrameTime ? HEADLESS_FRAME_S : seconds);
    m_stats.Add(_milliseconds(Clock::now() - start - m_renderTime), _milliseconds(m_renderTime));
}

bool GameRuntime::Finished() const
{
    return m_quit || (m_options.Headless && m_development && m_development->IsOver());
}

void GameRuntime::PauseLevel()
{
    if (m_manager && m_pause && m_manager->Screens().InPlay())
        m_pause->Show();
}

void GameRuntime::_back()
{
    if (!m_manager || (m_pause && m_pause->IsShown()))
    {
        m_quit = true; // no game to go back in (the stress scene), or the second back in play
        return;
    }
    game::ScreenRouter& screens = m_manager->Screens();
    if (m_pause && screens.InPlay())
        m_pause->Show();
    else if (!screens.Back())
        m_quit = true;
}

void GameRuntime::ToggleFullscreen()
{
    m_device->ToggleFullscreen();
}

} // namespace app
