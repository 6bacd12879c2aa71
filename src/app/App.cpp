#include "app/App.h"

#include "app/GameRuntime.h"
#include "app/ProfilePrinter.h"
#include "app/ReplayFileReader.h"
#include "app/ReplayRun.h"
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

// The playback's keys: Space pauses and plays on, 1, 2 and 4 set the speed, Home or R
// goes back to the level's start, Esc or Q quits. True to quit.
bool ReplayViewerKey(SDL_Keycode key, GameRuntime& runtime)
{
    switch (key)
    {
    case SDLK_SPACE:
    case SDLK_p:
        runtime.SetPaused(!runtime.Paused());
        return false;
    case SDLK_1:
    case SDLK_2:
    case SDLK_4:
        runtime.SetSpeed(key == SDLK_1 ? 1 : key == SDLK_2 ? 2 : 4);
        return false;
    case SDLK_HOME:
    case SDLK_r:
        runtime.RestartReplay();
        return false;
    case SDLK_ESCAPE:
    case SDLK_q:
    case SDLK_AC_BACK:
        return true;
    default:
        return false;
    }
}

// A headless playback's exit code: 0 when it came to its recorded result (its line is
// already printed), else 1 with one line saying what the recording claimed.
int ReplayVerdict(GameRuntime& runtime)
{
    const ReplayRun& replay = *runtime.Replay();
    const std::string claim = replay.Recorded().Claim.ToLine();
    if (!replay.Result())
    {
        std::printf("replay: the level had not ended when its recording had (recorded: %s)\n", claim.c_str());
        return 1;
    }
    if (!replay.ReachedClaim())
    {
        std::printf("replay: the playback does not reach the recorded result (recorded: %s)\n",
                    claim.c_str());
        return 1;
    }
    return 0;
}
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
    if (Replaying())
    {
        ReplayFile file = ReadReplayFile(m_options.Replay);
        if (!file.Replay)
        {
            std::fprintf(stderr, "starhaul: %s\n", file.Error.c_str());
            return 2;
        }
        m_runtime->PlayReplay(std::move(*file.Replay));
    }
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
    else if (Replaying() && event.type == SDL_KEYDOWN && !event.key.repeat &&
             ReplayViewerKey(event.key.keysym.sym, *m_runtime))
        m_quit = true;
    else if (m_runtime->Watching() && event.type == SDL_KEYDOWN && !event.key.repeat &&
             (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK))
        m_runtime->StopWatching(); // back to the end screen the level was watched from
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
    // A replay plays its recorded inputs and nothing of the player's: their keys work
    // the playback, and a lost focus must not lift a recorded finger. So does a level
    // watched again, whose only key is the back that stops it.
    if (input && !Replaying() && !m_runtime->Watching())
        input->HandleEvent(event);
}

bool App::Frame(bool mayWait)
{
    if (m_quit || m_runtime->Finished() || (m_options.Frames && m_frame >= *m_options.Frames))
        return false;
    const Clock::time_point now = Clock::now();
    const float seconds = std::min(M_MAX_FRAME_S, std::chrono::duration<float>(now - m_previous).count());
    m_previous = now;
    if (m_paused || m_runtime->Paused())
    {
        // Keep answering the window while paused, without advancing the game: waiting
        // on the events wakes at once for a close, the focus coming back or a replay's
        // keys (no game frame runs, so none reads them).
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, mayWait ? M_PAUSED_WAIT_MS : 0))
            do
                _handle(event, nullptr);
            while (SDL_PollEvent(&event));
        if (!m_paused)
            m_runtime->Frame(0.0f); // a paused replay draws its paused line
        return true;
    }
    // Asked for once: a real frame that runs no game frame draws the picture already.
    if (!m_screenshotAsked && !m_options.Screenshot.empty() && m_options.Frames &&
        m_frame + 1 >= *m_options.Frames)
    {
        m_runtime->RequestScreenshot(m_options.Screenshot);
        m_screenshotAsked = true;
    }
    // --frames counts game frames: in a window a real frame may run none, or a few.
    const int ran = m_runtime->Frame(seconds);
    m_frame += static_cast<std::uint64_t>(ran);
    if (ran == 0 && mayWait)
        SDL_Delay(1); // nothing owed yet: wait for it rather than spin
    return true;
}

int App::Close()
{
    if (Replaying() && m_options.Headless)
        return ReplayVerdict(*m_runtime);
    if (m_options.Scene == "stress")
        std::printf("%s\n", m_runtime->Stats().Line(static_cast<std::size_t>(m_options.Objects)).c_str());
    return 0;
}

void App::EnterBackground()
{
    m_paused = true;
    if (!Replaying()) // a replay holds still; its pause card shows only where it was played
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
