// Runs a shell command the way a player or a script would type it, and keeps what it
// printed on its standard output (the caller's command line says where stderr goes).
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

struct ShellCommandRun
{
    int Code = -1; // the exit status; -1 when the command could not run or did not exit
    std::string Out;
};

inline ShellCommandRun RunShellCommand(const std::string& command)
{
    ShellCommandRun run;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer{};
    for (std::size_t read; (read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        run.Out.append(buffer.data(), read);
    const int status = ::pclose(pipe);
    run.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
