#include "app/GameRuntime.h"

#include "app/Autopilot.h"
#include "app/ButtonFocus.h"
#include "app/DevelopmentStart.h"
#include "app/LargeAllocations.h"
#include "app/LevelRecorder.h"
#include "app/MainButton.h"
#include "app/PlatformServices.h"
#include "app/ReplayBanner.h"
#include "app/ReplayRun.h"
#include "app/ReplayShelf.h"
#include "app/WatchAgain.h"
#include "app/ZoomArtWarmUp.h"
#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/CameraFollow.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/WorldRenderer.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Resources.h"
#include "engine/ui/UiCanvas.h"
#include "game/camera/SimpleCameraZoom.h"
#include "game/daily/DailyField.h"
#include "game/daily/DailyRecord.h"
#include "game/flow/GameManager.h"
#include "game/flow/ScreenRouter.h"
#include "game/ghost/GhostPathFile.h"
#include "game/ghost/GhostPreference.h"
#include "game/ghost/GhostShip.h"
#include "game/profile/Player.h"
#include "game/screens/PauseCard.h"
#include "game/session/GameSession.h"
#include "game/ship/SteeringTape.h"
#include "game/text/GameLanguage.h"
#include "platform/CloudDatabase.h"
#include "platform/UtcClock.h"
#include "scene/GameScene.h"
#include "scene/SceneServices.h"
#include "scene/StressScene.h"

#include <algorithm>
#include <cstdio>

namespace app
{
namespace
{
constexpr SDL_Color M_SPACE_COLOUR{7, 11, 26, 255};

// Converts through double so that the fraction survives: 1500 microseconds give 1.5, not 1.
double _milliseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}
} // namespace

GameRuntime::GameRuntime(AppOptions options) : m_options(std::move(options)) {}

GameRuntime::~GameRuntime()
{
    _submitWonRun(platform::WinPrize::NOT_TAKEN); // a win whose prize was never taken still counts
    // The scene's objects go before the services they registered with and the device.
    m_development.reset();
    m_autopilot.reset();
    m_watchAgain.reset();
    m_recorder.reset();
    m_replay.reset();
    if (m_platform)
        m_platform->Disconnect();
    m_loop.reset();
    m_scene.reset();
    m_device.reset();
}

bool GameRuntime::Open()
{
    KeepLargeAllocationsOutOfTheHeap();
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
    scene::SceneServiceOptions services;
    services.Device = m_device.get();
    services.Folder = m_dataFolder.get();
    services.Audio = true;
    services.HeadlessAudio = m_options.Headless;
    services.Mute = m_options.Mute;
    scene::SceneLoopHooks hooks;
    hooks.ScreenSize = [this] { return m_device->OutputSize(); };
    hooks.BeforePointer = [this](engine::Input& input) {
        m_inInput = true;
        if (PumpEvents)
            PumpEvents(input);
        if (input.BackPressed())
            _back();
        if (m_platform)
            m_platform->Update(engine::Time::UnscaledDeltaTime());
        if (m_autopilot && !Watching()) // a level watched again plays its recording alone
            m_autopilot->Steer(input);
        if (m_focus)
            m_focus->Update(input);
        if (m_recorder)
            m_recorder->CaptureInput(input, m_canvas->Viewport());
        if (m_replay && m_replay->Feed(input, m_canvas->Viewport()))
            _back();
        if (m_watchAgain && m_watchAgain->Feed(m_canvas->Viewport()))
            _back();
    };
    hooks.AfterPointer = [this](engine::Input& input) {
        if (m_development)
            m_development->Update(input);
        if (m_replay && m_replay->StartsNow(true))
            m_development->Restart();
        if (m_watchAgain)
            m_watchAgain->StartIfDue(true);
        m_inInput = false;
    };
    hooks.AfterAnimations = [this] {
        if (m_replay)
            m_replay->ReviveIfDue(); // where the lose screen's exit revives the ship
        if (m_replay && m_replay->StartsNow(false))
            m_development->Restart(); // where the home screen's exit starts a level
        if (m_watchAgain)
            m_watchAgain->StartIfDue(false);
    };
    hooks.Render = [this] { _render(); };
    const scene::SceneServices added = scene::AddSceneServices(*m_scene, *m_loop, services, std::move(hooks));
    m_session = added.Session;
    m_input = added.Input;
    m_world = added.World;
    m_canvas = added.Canvas;
    if (!m_options.Headless)
        m_input->OpenControllers();
    return _buildScene();
}

bool GameRuntime::_buildScene()
{
    if (m_options.Scene == "stress")
    {
        scene::BuildStressScene(*m_scene, m_options.Objects);
        return true;
    }
    // The run's shared state came first, with the services: the platform's set-up fills it.
    if (!m_options.Language.empty())
        game::GameLanguage::Choose(*m_session, {m_options.Language, m_options.Country});
    m_platform = std::make_unique<PlatformServices>(*m_session, *m_dataFolder, m_options.GameServiceUser);
    m_platform->AddTo(*m_scene);
    // The daily field's record is the player's: a development start or a playback plays
    // its days without keeping them.
    const bool developmentStart = m_options.Level || m_options.DailyDay;
    m_scene->AddService(std::make_unique<platform::UtcClock>());
    m_scene->AddService(std::make_unique<game::DailyRecord>(
        developmentStart || m_replayToPlay ? nullptr : m_dataFolder.get()));
    const scene::GameScene game = scene::BuildGameScene(*m_scene);
    if (!game.GameManager)
        return false;
    m_manager = game.GameManager;
    m_pause = game.PauseCard;
    if (m_pause)
        m_pause->SignalQuit.Connect([this] { m_quit = true; }).Release(); // the card dies with the scene
    m_focus = std::make_unique<ButtonFocus>(*m_canvas);
    m_input->TapPoint = [this] { return m_focus->TapPoint(m_input->ScreenSize()); };
    if (game.Camera)
        WarmUpZoomArt(*game.Camera, *m_world, *m_device);
    m_platform->Connect(*m_scene, *m_manager, *m_canvas);
    m_tape = &m_scene->AddService(std::make_unique<game::SteeringTape>());
    if (m_replayToPlay)
        return _buildReplay();
    m_development = std::make_unique<DevelopmentStart>(*m_session, *m_manager, *m_canvas, m_options.Headless);
    std::optional<int> startLevel = m_options.Level;
    if (m_options.DailyDay)
    {
        const game::DailyField field = game::DailyField::Of(*m_options.DailyDay);
        m_development->PlayDaily(field);
        startLevel = field.Level;
    }
    if (!m_development->Prepare(startLevel))
        return false;
    // The development keys belong to a development start; a player's Space presses buttons.
    if (developmentStart && game.Camera)
        if (auto* zoom = game.Camera->Object().GetComponent<game::SimpleCameraZoom>())
            zoom->DevelopmentKeys = true;
    if (m_dataFolder->IsUsable())
    {
        m_shelf = std::make_unique<ReplayShelf>(m_dataFolder->Path() + "/replays");
        m_recorder = std::make_unique<LevelRecorder>(*m_manager, *m_loop, *m_tape, m_inInput);
        m_recorder->OnRecorded = [this, developmentStart, ghost = game.Ghost](game::Replay replay) {
            // A win on the route counts on the hosted store only with its recording, sent
            // once the win screen has paid its prize (which a rewarded video triples); a
            // development start's record is not kept, so neither is its run.
            _submitWonRun(platform::WinPrize::NOT_TAKEN); // one still waiting goes first
            const game::DailyField* daily = m_manager->Daily();
            // The day's ranked run, won, goes to the day's board with its recording; the
            // day's practice runs are the player's alone.
            if (daily && m_manager->DailyRanked() && replay.Claim.Won && !developmentStart && m_platform)
                m_platform->SubmitDailyRun(replay, daily->DayText());
            else if (!daily && replay.Claim.Won && !developmentStart && m_platform)
                m_wonRun = replay;
            m_shelf->Keep(std::move(replay), !daily, ghost ? ghost->TakeFlown() : std::vector<game::GhostPose>{});
        };
        if (game.Ghost)
            _flyGhosts(*game.Ghost);
        m_manager->Screens()
            .SignalWinGoldPaid
            .Connect([this](bool tripled) {
                _submitWonRun(tripled ? platform::WinPrize::TRIPLED_BY_VIDEO : platform::WinPrize::PLAIN);
            })
            .Release(); // the router goes with the scene, before the runtime
        m_watchAgain = std::make_unique<WatchAgain>(*m_manager, *m_loop, *m_input, *m_canvas, *m_tape,
                                                    m_session->Single<game::Player>(), *m_recorder);
    }
    if (m_options.Autopilot)
        m_autopilot = std::make_unique<Autopilot>(*m_session);
    return true;
}

void GameRuntime::_flyGhosts(game::GhostShip& ghost)
{
    // Each level played (not one watched again) starts with its best win beside it, when
    // the player has ghosts on.
    m_manager->SignalLevelStarting
        .Connect([this, &ghost](int level, const game::DifficultyData&) {
            if (m_manager->IsWatching())
                return;
            // The daily field flies alone: a route level's best flew another field.
            if (!game::GhostPreference::IsOn(*m_scene) || m_manager->Daily())
            {
                ghost.Fly(std::nullopt);
                return;
            }
            ghost.Fly(game::GhostPathFile::Load(engine::DataFolder(m_shelf->Folder()),
                                                ReplayShelf::BestName(level), level));
        })
        .Release(); // the controller goes with the scene, before the runtime
}

void GameRuntime::_submitWonRun(platform::WinPrize prize)
{
    if (m_wonRun && m_platform)
        m_platform->SubmitWonLevel(*m_wonRun, prize);
    m_wonRun.reset();
}

bool GameRuntime::_buildReplay()
{
    // The level starts as a development start does, with no screen around it; the line
    // it prints at its end is the run's. Nothing is recorded while a replay plays.
    const int level = m_replayToPlay->Level;
    game::GameSession& session = *m_session;
    m_replay = std::make_unique<ReplayRun>(std::move(*m_replayToPlay), *m_manager, *m_loop, *m_tape,
                                           session.Single<game::Player>());
    m_replayToPlay.reset();
    m_development = std::make_unique<DevelopmentStart>(session, *m_manager, *m_canvas, true);
    if (!m_development->Prepare(level, false))
        return false;
    if (!m_options.Headless)
        m_replayBanner = std::make_unique<ReplayBanner>(*m_canvas);
    return session.Services && m_replay->Prepare(*session.Services);
}

void GameRuntime::SetSpeed(int speed)
{
    m_speed = speed;
    if (m_replayBanner)
        m_replayBanner->Show(m_speed, m_paused, m_replay->Result().has_value());
}

void GameRuntime::SetPaused(bool paused)
{
    m_paused = paused;
    if (m_replayBanner)
        m_replayBanner->Show(m_speed, m_paused, m_replay->Result().has_value());
    m_redraw = true;
}

void GameRuntime::RestartReplay()
{
    // The level starts again at the place in a frame where the recorded one started.
    if (m_replay)
        m_replay->Rewind();
}

void GameRuntime::_render()
{
    if (!m_drawFrame)
        return;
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

int GameRuntime::Frame(float seconds)
{
    // A frame a little early still plays, so that a display's 60 Hz with its jitter plays
    // one game frame per real one rather than none and two by turns.
    constexpr double M_EARLY_S = 0.004;
    constexpr int M_MOST_FRAMES = 4; // beyond this a stall is dropped, not caught up
    int frames = 1;
    if (!m_options.Headless && !m_options.FixedFrameTime)
    {
        m_owedSeconds += m_paused ? 0.0 : static_cast<double>(seconds) * m_speed;
        frames = static_cast<int>((m_owedSeconds + M_EARLY_S) / GAME_FRAME_S);
        const int most = M_MOST_FRAMES * std::max(m_speed, 1);
        if (frames > most)
        {
            frames = most;
            m_owedSeconds = 0.0;
        }
        else
            m_owedSeconds -= frames * static_cast<double>(GAME_FRAME_S);
    }
    // A headless playback draws nothing unless a picture is asked for: only its line counts.
    const bool drawn =
        !(m_replay && m_options.Headless && m_screenshotPath.empty() && m_options.Screenshot.empty());
    for (int i = 0; i < frames; ++i)
    {
        const Clock::time_point start = Clock::now();
        m_renderTime = {};
        m_drawFrame = drawn && i + 1 == frames;
        m_loop->Frame(GAME_FRAME_S);
        m_stats.Add(_milliseconds(Clock::now() - start - m_renderTime), _milliseconds(m_renderTime));
    }
    m_drawFrame = true;
    if (m_replayBanner && m_replay->Result().has_value() != m_replayEnded)
    {
        m_replayEnded = m_replay->Result().has_value();
        m_replayBanner->Show(m_speed, m_paused, m_replayEnded);
    }
    // A picture asked for, or a replay's line changed while no game frame was owed (its
    // pause): the last game frame is drawn again.
    if (frames == 0 && (!m_screenshotPath.empty() || m_redraw))
        _render();
    m_redraw = false;
    return frames;
}

bool GameRuntime::Finished() const
{
    if (m_replay)
        return m_quit || (m_options.Headless && m_replay->IsOver());
    return m_quit || (m_options.Headless && m_development && m_development->IsOver());
}

bool GameRuntime::Watching() const
{
    return m_watchAgain && m_watchAgain->IsWatching();
}

void GameRuntime::StopWatching()
{
    if (m_watchAgain)
        m_watchAgain->Stop();
}

void GameRuntime::PauseLevel()
{
    // A level watched again holds its recorded pauses only.
    if (m_manager && m_pause && !Watching() && m_manager->Screens().InPlay())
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
