#include "app/App.h"

#include "app/GameRuntime.h"
#include "app/ProfilePrinter.h"
#include "app/SystemLocales.h"
#include "engine/input/Input.h"
#include "game/flow/GameManager.h"
#include "game/flow/ScreenRouter.h"
#include "game/screens/PauseCard.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

namespace app
{
namespace
{
constexpr float M_MAX_FRAME_S = 0.1f; // a longer real frame (a stall, a dragged window) counts as this
constexpr int M_PAUSED_WAIT_MS = 50;  // longest wait for an event while paused
} // namespace

App::App(AppOptions options) : m_options(std::move(options)) {}

App::~App() = default;

int App::Run()
{
    if (const std::optional<int> exitCode = Open())
        return *exitCode;
    while (Frame(true))
    {}
    return Close();
}

std::optional<int> App::Open()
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
    m_runtime = std::make_unique<GameRuntime>(m_options);
    if (!m_runtime->Open())
        return 1;
    if (m_options.PrintProfile)
        return PrintProfile(*m_runtime);
    // The window's events: closing, fullscreen and focus; the rest goes to the input
    // when there is a frame to read it.
    if (!m_options.Headless)
        m_runtime->PumpEvents = [this](engine::Input& input) {
            SDL_Event event;
            while (SDL_PollEvent(&event))
                _handle(event, &input);
        };
    m_previous = Clock::now();
    return std::nullopt;
}

void App::_handle(const SDL_Event& event, engine::Input* input)
{
    if (event.type == SDL_QUIT)
        m_quit = true;
    else if (event.type == SDL_KEYDOWN && !event.key.repeat)
    {
        // Esc reaches the game through the input: it goes back, pauses or quits.
        const SDL_Keycode key = event.key.keysym.sym;
        if (key == SDLK_F11 || (key == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT)))
            m_runtime->ToggleFullscreen();
    }
    else if (event.type == SDL_WINDOWEVENT)
    {
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            EnterBackground(); // back with focus, the player finds the level paused
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            EnterForeground();
    }
    else if (event.type == SDL_APP_WILLENTERBACKGROUND) // a phone's home button
        EnterBackground();
    else if (event.type == SDL_APP_DIDENTERFOREGROUND)
        EnterForeground();
    if (input)
        input->HandleEvent(event);
}

bool App::Frame(bool mayWait)
{
    if (m_quit || m_runtime->Finished() || (m_options.Frames && m_frame >= *m_options.Frames))
        return false;
    const Clock::time_point now = Clock::now();
    const float seconds = std::min(M_MAX_FRAME_S, std::chrono::duration<float>(now - m_previous).count());
    m_previous = now;
    if (m_paused)
    {
        // Keep answering the window while paused, without advancing the game: waiting
        // on the events wakes at once for a close or the focus coming back.
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, mayWait ? M_PAUSED_WAIT_MS : 0))
            do
                _handle(event, nullptr);
            while (SDL_PollEvent(&event));
        return true;
    }
    ++m_frame;
    if (!m_options.Screenshot.empty() && ((m_options.Frames && m_frame == *m_options.Frames)))
        m_runtime->RequestScreenshot(m_options.Screenshot);
    m_runtime->Frame(seconds);
    return true;
}

int App::Close()
{
    if (m_options.Scene == "stress")
        std::printf("%s\n", m_runtime->Stats().Line(static_cast<std::size_t>(m_options.Objects)).c_str());
    return 0;
}

void App::EnterBackground()
{
    m_paused = true;
    m_runtime->PauseLevel();
}

void App::EnterForeground()
{
    m_paused = false;
}

bool App::IsPaused() const
{
    const game::PauseCard* card = m_runtime->Pause();
    return card && card->IsShown();
}

App::Screen App::CurrentScreen() const
{
    game::GameManager* manager = m_runtime->Manager();
    if (!manager)
        return Screen::OTHER;
    // The end-of-level screens sit over the home screen's arrival: the newest counts.
    if (manager->HasPanel(manager->LoseUIControllerTemplate))
        return Screen::LOSE;
    if (manager->HasPanel(manager->WinUIControllerTemplate))
        return Screen::WIN;
    if (manager->HasPanel(manager->HomeUIControllerTemplate))
        return Screen::HOME;
    return manager->Screens().InPlay() ? Screen::PLAY : Screen::OTHER;
}

} // namespace app
