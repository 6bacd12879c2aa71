// The program: opens the engine's services (window or headless target, input, physics,
// navigation, animation, audio, storage), builds the scene the command line asks for,
// and runs the frame loop until the window closes, the player quits (Esc with nowhere to
// go back to), the frame count is reached or the scene says it is over.
//
// Run() owns the loop. A host that calls the frames itself (a browser's animation
// frames) uses Open(), Frame() and Close() instead, in that order.
#pragma once

#include "app/AppOptions.h"

#include <SDL_events.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

namespace engine
{
class Input;
}

namespace app
{

class GameRuntime;

class App
{
public:
    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Runs to the end; returns the process exit code.
    int Run();

    // Opens the runtime. Returns the exit code when the run ends before its first frame
    // (it could not open, or it only printed the player's record).
    std::optional<int> Open();
    // One pass of the loop: the events, then a frame of the game unless paused. While
    // paused it waits a little for events when mayWait (a host with its own frame clock
    // passes false). False once the run is over.
    bool Frame(bool mayWait);
    // Prints what the run asked to be printed at its end; returns the exit code.
    int Close();

    // The app went to the background (a phone's home button, a hidden browser tab): the
    // level waits behind the pause card. Back in front, the frames go on.
    void EnterBackground();
    void EnterForeground();
    // The level's pause card is up.
    bool IsPaused() const;

    // The screen the player sees, for a host that follows the route (the page's test).
    enum class Screen
    {
        OTHER, // the login, or no game scene
        HOME,
        PLAY,
        WIN,
        LOSE
    };
    Screen CurrentScreen() const;

private:
    void _handle(const SDL_Event& event, engine::Input* input);
    bool Replaying() const { return !m_options.Replay.empty(); }

    using Clock = std::chrono::steady_clock;

    AppOptions m_options;
    std::unique_ptr<GameRuntime> m_runtime;
    bool m_quit = false;
    bool m_paused = false;
    std::uint64_t m_frame = 0;
    bool m_screenshotAsked = false; // --screenshot's picture is asked for
    Clock::time_point m_previous;
};

} // namespace app
