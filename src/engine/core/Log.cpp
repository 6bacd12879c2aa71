/*
 * Sends each line to stderr and an optional file, and keeps per-level counts and the last line.
 * All levels go through Write, whose mutex also covers changes of file and echo, so a file is
 * never closed while a line is being written to it.
 */
#include "engine/core/Log.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine
{
namespace
{
std::mutex g_mutex;
std::FILE* g_file = nullptr;
bool g_echo = true;
// Indexed by LogLevel's value; atomic because Count and ResetCounts work without the mutex.
std::array<std::atomic<std::size_t>, 3> g_counts{};
std::string g_lastLine;

const char* _prefix(LogLevel level)
{
    switch (level)
    {
    case LogLevel::INFO: return "info";
    case LogLevel::WARNING: return "warning";
    case LogLevel::ERROR: return "error";
    }
    return "info";
}
} // namespace

void Log::Info(std::string_view line) { Write(LogLevel::INFO, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::WARNING, line); }
void Log::Error(std::string_view line) { Write(LogLevel::ERROR, line); }

void Log::Write(LogLevel level, std::string_view line)
{
    std::lock_guard lock(g_mutex);
    g_counts[static_cast<std::size_t>(level)]++;
    g_lastLine.assign(line);
    const char* prefix = _prefix(level);
    // The explicit length is needed because a string_view need not end in a null character.
    if (g_echo)
        std::fprintf(stderr, "[%s] %.*s\n", prefix, static_cast<int>(line.size()), line.data());
    if (g_file)
    {
        std::fprintf(g_file, "[%s] %.*s\n", prefix, static_cast<int>(line.size()), line.data());
        // Flushed per line, so lines already logged survive a crash of the process.
        std::fflush(g_file);
    }
}

void Log::SetFile(const std::string& path)
{
    std::lock_guard lock(g_mutex);
    if (g_file)
        std::fclose(g_file);
    // If opening fails the pointer is null and file output stays off.
    g_file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::SetEcho(bool echo)
{
    std::lock_guard lock(g_mutex);
    g_echo = echo;
}

std::size_t Log::Count(LogLevel level) { return g_counts[static_cast<std::size_t>(level)]; }

void Log::ResetCounts()
{
    for (auto& count : g_counts)
        count = 0;
}

std::string Log::LastLine()
{
    std::lock_guard lock(g_mutex);
    return g_lastLine;
}

} // namespace engine
