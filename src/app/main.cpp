/*
 * Runs the app with the parsed options, unless parsing returns an exit code.
 */
#include "app/App.h"
#include "app/AppOptions.h"

int main(int argc, char** argv)
{
    app::AppOptions options;
    if (auto exitCode = app::ParseOptions(argc, argv, options))
        return *exitCode;
    return app::App(std::move(options)).Run();
}
