// Everything a run of the game holds: the graphics device, the scene with every engine
// service, the frame loop, the scene's content, and the development start and autopilot
// when asked for. The program drives it frame by frame from its event loop; scenario
// tests drive the same object headless.
#pragma once

#include "app/AppOptions.h"
#include "app/FrameStats.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine
{
class AnimationSystem;
class AudioDevice;
class DataFolder;
class GraphicsDevice;
class Input;
class Loop;
class NavigationSurface;
class PhysicsWorld;
class Scene;
class UiCanvas;
class WorldRenderer;
} // namespace engine

namespace game
{
class GameManager;
class PauseCard;
} // namespace game

namespace app
{

class Autopilot;
class DevelopmentStart;
class PlatformServices;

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

    // One frame of `seconds` real time; the fixed frame time when headless or asked for.
    void Frame(float seconds);
    // The frame time a headless run advances by.
    static constexpr float HEADLESS_FRAME_S = 1.0f / 60.0f;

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
    engine::GraphicsDevice& Device() { return *m_device; }
    game::GameManager* Manager() { return m_manager; }
    game::PauseCard* Pause() { return m_pause; }
    const FrameStats& Stats() const { return m_stats; }
    const AppOptions& Options() const { return m_options; }
    // Shows the pause card if a level is in play (the window lost focus, or the system is
    // sending the game to the background), so that the player comes back to a paused level.
    void PauseLevel();
    // Toggles fullscreen (no-op headless).
    void ToggleFullscreen();

private:
    bool _buildScene();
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
    engine::Input* m_input = nullptr;
    engine::PhysicsWorld* m_physics = nullptr;
    engine::NavigationSurface* m_navigation = nullptr;
    engine::AnimationSystem* m_animations = nullptr;
    engine::AudioDevice* m_audio = nullptr;
    engine::WorldRenderer* m_world = nullptr;
    engine::UiCanvas* m_canvas = nullptr;
    game::GameManager* m_manager = nullptr;
    game::PauseCard* m_pause = nullptr;
    bool m_quit = false; // the player asked to quit
    std::unique_ptr<DevelopmentStart> m_development;
    std::unique_ptr<Autopilot> m_autopilot;
    std::string m_screenshotPath;
    FrameStats m_stats;
    Clock::duration m_renderTime{};
};

} // namespace app
