#include "app/App.h"

#include "app/GameRuntime.h"
#include "app/ProfilePrinter.h"
#include "app/SystemLocales.h"
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace app
{
namespace
{
constexpr float M_MAX_FRAME_S = 0.1f; // a longer real frame (a stall, a dragged window) counts as this
constexpr int M_PAUSED_WAIT_MS = 50;  // longest wait for an event while paused
} // namespace

App::App(AppOptions options) : m_options(std::move(options)) {}

int App::Run()
{
    if (m_options.PrintProfile)
    {
        // Looking inside the store needs no window and no level.
        m_options.Headless = true;
        m_options.Level.reset();
    }
    const game::GameLanguage::Locale locale = ChooseLocale(m_options.Language, PreferredLocales());
    m_options.Language = locale.Language;
    m_options.Country = locale.Country;
    GameRuntime runtime(m_options);
    if (!runtime.Open())
        return 1;
    if (m_options.PrintProfile)
        return PrintProfile(runtime);

    bool quit = false;
    bool paused = false;
    // The window's events: closing, fullscreen and focus; the rest goes to the input
    // when there is a frame to read it.
    const auto handle = [&](const SDL_Event& event, engine::Input* input) {
        if (event.type == SDL_QUIT)
            quit = true;
        else if (event.type == SDL_KEYDOWN && !event.key.repeat)
        {
            // Esc reaches the game through the input: it goes back, pauses or quits.
            const SDL_Keycode key = event.key.keysym.sym;
            if (key == SDLK_F11 || (key == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT)))
                runtime.ToggleFullscreen();
        }
        else if (event.type == SDL_WINDOWEVENT)
        {
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            {
                paused = true;
                runtime.PauseLevel(); // back with focus, the player finds the level paused
            }
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                paused = false;
        }
        else if (event.type == SDL_APP_WILLENTERBACKGROUND) // a phone's home button
        {
            paused = true;
            runtime.PauseLevel();
        }
        else if (event.type == SDL_APP_DIDENTERFOREGROUND)
            paused = false;
        if (input)
            input->HandleEvent(event);
    };
    if (!m_options.Headless)
        runtime.PumpEvents = [&](engine::Input& input) {
            SDL_Event event;
            while (SDL_PollEvent(&event))
                handle(event, &input);
        };

    using Clock = std::chrono::steady_clock;
    Clock::time_point previous = Clock::now();
    for (std::uint64_t frame = 0;
         !quit && !runtime.Finished() && (!m_options.Frames || frame < *m_options.Frames);)
    {
        const Clock::time_point now = Clock::now();
        const float seconds = std::min(M_MAX_FRAME_S, std::chrono::duration<float>(now - previous).count());
        previous = now;
        if (paused)
        {
            // Keep answering the window while paused, without advancing the game: waiting
            // on the events wakes at once for a close or the focus coming back.
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, M_PAUSED_WAIT_MS))
                do
                    handle(event, nullptr);
                while (SDL_PollEvent(&event));
            continue;
        }
        ++frame;
        if (!m_options.Screenshot.empty() && ((m_options.Frames && frame == *m_options.Frames)))
            runtime.RequestScreenshot(m_options.Screenshot);
        runtime.Frame(seconds);
    }

    if (m_options.Scene == "stress")
        std::printf("%s\n", runtime.Stats().Line(static_cast<std::size_t>(m_options.Objects)).c_str());
    return 0;
}

} // namespace app
