// The program: opens the engine's services (window or headless target, input, physics,
// navigation, animation, audio, storage), builds the scene the command line asks for,
// and runs the frame loop until the window closes, the player quits (Esc with nowhere to
// go back to), the frame count is reached or the scene says it is over.
#pragma once

#include "app/AppOptions.h"

namespace app
{

class App
{
public:
    explicit App(AppOptions options);
    // Runs to the end; returns the process exit code.
    int Run();

private:
    AppOptions m_options;
};

} // namespace app
