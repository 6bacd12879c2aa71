// Everything a run of the game holds: the graphics device, the scene with every engine
// service, the frame loop, the scene's content, and the development start and autopilot
// when asked for. The program drives it frame by frame from its event loop; scenario
// tests drive the same object headless.
#pragma once

#include "app/AppOptions.h"
#include "app/FrameStats.h"
#include "game/replay/Replay.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine
{
class DataFolder;
class GraphicsDevice;
class Input;
class Loop;
class Scene;
class UiCanvas;
class WorldRenderer;
} // namespace engine

namespace platform
{
enum class WinPrize;
}

namespace game
{
class GameManager;
class GameSession;
class GhostShip;
class PauseCard;
class SteeringTape;
} // namespace game

namespace app
{

class Autopilot;
class ButtonFocus;
class DevelopmentStart;
class LevelRecorder;
class PlatformServices;
class ReplayBanner;
class ReplayRun;
class ReplayShelf;
class WatchAgain;

class GameRuntime
{
public:
    explicit GameRuntime(AppOptions options);
    ~GameRuntime();
    GameRuntime(const GameRuntime&) = delete;
    GameRuntime& operator=(const GameRuntime&) = delete;

    // Opens the data folder, the log, the display (or the headless target), every
    // service, and builds the scene. False when it cannot: no display, or the scene's
    // data is unusable; the reason is logged (and for a display printed).
    bool Open();

    // The platform's events for the frame, read after the input has begun its frame
    // (the program's window events; empty headless).
    std::function<void(engine::Input&)> PumpEvents;

    // Plays this recorded level instead of the player's route (before Open): headless it
    // runs until the level ends, in a window until the player quits.
    void PlayReplay(game::Replay replay) { m_replayToPlay = std::move(replay); }

    // `seconds` of real time: headless (or with a fixed frame time), one game frame; in a window, as many
    // game frames as the time owes (at most a few; the last one drawn), which may be none. The game always
    // advances in frames of GAME_FRAME_S, so that a level plays the same in a window as headless and its
    // recording plays back exactly. Returns the game frames run.
    int Frame(float seconds);
    static constexpr float GAME_FRAME_S = 1.0f / 60.0f;
    static constexpr float HEADLESS_FRAME_S = GAME_FRAME_S;
    // Game frames per frame's worth of real time: 2 and 4 play faster (a replay's
    // speeds). Paused, the game holds still (a replay's pause); the speed stays.
    void SetSpeed(int speed);
    int Speed() const { return m_speed; }
    void SetPaused(bool paused);
    bool Paused() const { return m_paused; }

    // The next frame is written to this PNG after it is drawn.
    void RequestScreenshot(std::string path) { m_screenshotPath = std::move(path); }
    // True when the run has nothing more to do: the player quit (the back action with
    // nowhere to go back to, or twice in play, or the pause card's quit button), or a
    // headless development start's level has ended (the route goes on for as long as the
    // run lasts).
    bool Finished() const;

    engine::Scene& Scene() { return *m_scene; }
    engine::Loop& FrameLoop() { return *m_loop; }
    engine::Input& Input() { return *m_input; }
    // The run's game session, once Open has made the scene's services.
    game::GameSession* Session() { return m_session; }
    engine::GraphicsDevice& Device() { return *m_device; }
    game::GameManager* Manager() { return m_manager; }
    // The level played back (null without a replay) and the levels recorded (null in a
    // replay or outside the game scene).
    ReplayRun* Replay() { return m_replay.get(); }
    LevelRecorder* Recorder() { return m_recorder.get(); }
    ReplayShelf* Shelf() { return m_shelf.get(); }
    // Starts the level played back again from its start.
    void RestartReplay();
    // The last level is being watched again from its end screen ("watch again"): the
    // player's presses are not the game's, and StopWatching goes back to the end screen.
    bool Watching() const;
    void StopWatching();
    game::PauseCard* Pause() { return m_pause; }
    ButtonFocus* Focus() { return m_focus.get(); } // null before Open
    const FrameStats& Stats() const { return m_stats; }
    const AppOptions& Options() const { return m_options; }
    // Shows the pause card if a level is in play (the window lost focus, or the system is
    // sending the game to the background), so that the player comes back to a paused level.
    void PauseLevel();
    // Toggles fullscreen (no-op headless).
    void ToggleFullscreen();

private:
    bool _buildScene();
    // Gives the ghost each level's best win as the level starts.
    void _flyGhosts(game::GhostShip& ghost);
    // Sends the win waiting for its prize, if any, to the store.
    void _submitWonRun(platform::WinPrize prize);
    bool _buildReplay();
    void _render();
    // Esc, the system's back button or a controller's back: a menu screen goes back, a
    // level pauses, a paused level or a screen with nowhere to go back to quits.
    void _back();

    using Clock = std::chrono::steady_clock;

    AppOptions m_options;
    std::unique_ptr<engine::DataFolder> m_dataFolder;
    std::unique_ptr<PlatformServices> m_platform;     // outlives the scene, which owns the backends
    std::unique_ptr<engine::GraphicsDevice> m_device; // outlives the scene: texts and drawables go first
    std::unique_ptr<engine::Scene> m_scene;
    std::unique_ptr<engine::Loop> m_loop;
    game::GameSession* m_session = nullptr; // the scene's services, owned by the scene
    engine::Input* m_input = nullptr;
    engine::WorldRenderer* m_world = nullptr;
    engine::UiCanvas* m_canvas = nullptr;
    game::GameManager* m_manager = nullptr;
    game::PauseCard* m_pause = nullptr;
    bool m_quit = false;                  // the player asked to quit
    std::unique_ptr<ButtonFocus> m_focus; // the keys' focus on the screen on top
    std::unique_ptr<DevelopmentStart> m_development;
    std::unique_ptr<Autopilot> m_autopilot;
    game::SteeringTape* m_tape = nullptr;
    std::unique_ptr<ReplayShelf> m_shelf; // outlives the recorder that fills it
    std::unique_ptr<LevelRecorder> m_recorder;
    std::unique_ptr<WatchAgain> m_watchAgain;   // the end screens' "watch again"
    std::optional<game::Replay> m_replayToPlay; // until the scene is built
    std::optional<game::Replay> m_wonRun;       // a win on the route, until its prize is paid
    std::unique_ptr<ReplayRun> m_replay;
    std::unique_ptr<ReplayBanner> m_replayBanner; // in a window
    bool m_replayEnded = false;                   // as the banner says it
    int m_speed = 1;
    bool m_paused = false;
    double m_owedSeconds = 0.0; // real time not yet played as game frames
    bool m_drawFrame = true;    // the game frame running now is drawn
    bool m_inInput = false;     // the frame's input is being read
    bool m_redraw = false;      // draw the next frame even if it owes no game frame
    std::string m_screenshotPath;
    FrameStats m_stats;
    Clock::duration m_renderTime{};
};

} // namespace app
