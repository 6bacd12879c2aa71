// The page's start. The page turns its query (?level=0&autopilot=1&seed=1) into the
// program's own flags, mounts the player's data folder from the browser's storage, and
// calls main(); the game then runs one pass of its loop in each of the browser's
// animation frames, with the same fixed step as the desktop, and never blocks the page.
#include "app/App.h"
#include "app/AppOptions.h"

#include <emscripten.h>

#include <memory>

namespace
{
constexpr const char* M_DATA_FOLDER = "/starhaul"; // the page mounts the browser's storage here

// The page's one game, alive for as long as the page is open.
std::unique_ptr<app::App> s_app;

void _frame(void*)
{
    if (!s_app->Frame(false))
    {
        emscripten_cancel_main_loop();
        s_app->Close();
        EM_ASM(Module.onGameOver && Module.onGameOver(););
    }
}
} // namespace

// What the page calls: its tab hidden or shown again, whether the level is paused, and
// which screen is up.
extern "C" {
EMSCRIPTEN_KEEPALIVE void starhaul_enter_background()
{
    if (s_app)
        s_app->EnterBackground();
}

EMSCRIPTEN_KEEPALIVE void starhaul_enter_foreground()
{
    if (s_app)
        s_app->EnterForeground();
}

EMSCRIPTEN_KEEPALIVE int starhaul_is_paused()
{
    return s_app && s_app->IsPaused() ? 1 : 0;
}

// The screen up: 0 none (the login), 1 home, 2 play, 3 win, 4 lose.
EMSCRIPTEN_KEEPALIVE int starhaul_screen()
{
    return s_app ? static_cast<int>(s_app->CurrentScreen()) : 0;
}
}

int main(int argc, char** argv)
{
    app::AppOptions options;
    if (auto exitCode = app::ParseOptions(argc, argv, options))
        return *exitCode;
    if (options.DataDir.empty())
        options.DataDir = M_DATA_FOLDER;
    // A seeded page replays exactly, as a headless run does: every frame counts the same.
    options.FixedFrameTime = options.Seed.has_value();
    s_app = std::make_unique<app::App>(std::move(options));
    if (const auto exitCode = s_app->Open())
        return *exitCode;
    emscripten_set_main_loop_arg(&_frame, nullptr, 0, 0);
    return 0;
}
