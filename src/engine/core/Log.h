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

    // The most a log file grows to before it is rotated.
    static constexpr std::size_t MAX_FILE_BYTES = 1024 * 1024;

    // Appends every later line to this file as well (created if missing). An empty path
    // stops writing to a file. The log stays bounded: once the file holds maxBytes it is
    // renamed to path + ".1" (replacing the one before) and a new file is begun, so that
    // the last run's lines are kept and the two never take more than twice maxBytes.
    static void SetFile(const std::string& path, std::size_t maxBytes = MAX_FILE_BYTES);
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
