// The engine's log: one line per event at info, warning or error level, written to
// stderr and, once a data folder is known, appended to a log file inside it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine
{

enum class LogLevel
{
    INFO,
    WARNING,
    ERROR
};

class Log
{
public:
    // Writes one line. Safe to call from any thread; lines never interleave.
    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);
    static void Write(LogLevel level, std::string_view line);

    // Appends every later line to this file as well (created if missing). An empty path
    // stops writing to a file.
    static void SetFile(const std::string& path);
    // Turns the stderr copy on or off (tests keep their output short); on by default.
    static void SetEcho(bool echo);

    // Lines written since the last ResetCounts, by level: tests and runs check that a
    // scenario logged no error.
    static std::size_t Count(LogLevel level);
    static void ResetCounts();
    // The last line written at any level, without its level prefix.
    static std::string LastLine();
};

} // namespace engine
