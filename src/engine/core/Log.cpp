/*
 * Sends each line to stderr and to an optional file, and rotates that file by size. Calls at every
 * level end in Write, which holds one mutex while it counts, prints and stores the line. The same
 * mutex guards the file handle, its path and its byte count, so SetFile cannot swap the file in
 * the middle of a line. The counters are atomic and are read and reset without it.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine
{
namespace
{
std::mutex g_mutex;
std::FILE* g_file = nullptr;
std::string g_path;
std::size_t g_fileBytes = 0;
std::size_t g_maxFileBytes = Log::MAX_FILE_BYTES;
bool g_echo = true;
// Indexed by the numeric value of LogLevel, so a new level needs a larger array.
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

// Opens g_path for appending, first moving a full file aside. Under g_mutex.
// Appends to a regular file only, never waiting: a named pipe (or a device) in the log's
// place would otherwise hold the game in open() until something reads it.
std::FILE* _openForAppend(const std::string& path)
{
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0)
        return nullptr;
    struct stat info
    {};
    // After fdopen succeeds the stream owns fd, so fd is closed by hand only when no stream was
    // made.
    std::FILE* file = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? ::fdopen(fd, "a") : nullptr;
    if (!file)
        ::close(fd);
    return file;
}

// Call with g_mutex held and the previous stream already closed, as g_file is overwritten here.
void _openFile()
{
    g_file = _openForAppend(g_path);
    g_fileBytes = 0;
    // Seeking to the end finds what earlier runs left; a failed ftell gives -1, which counts as 0.
    if (g_file && std::fseek(g_file, 0, SEEK_END) == 0)
        g_fileBytes = static_cast<std::size_t>(std::max(0L, std::ftell(g_file)));
    if (!g_file || g_fileBytes < g_maxFileBytes)
        return;
    std::fclose(g_file);
    std::rename(g_path.c_str(), (g_path + ".1").c_str());
    g_file = _openForAppend(g_path);
    g_fileBytes = 0;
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
    // The precision bounds the print because a string_view need not end in a null.
    if (g_echo)
        std::fprintf(stderr, "[%s] %.*s\n", prefix, static_cast<int>(line.size()), line.data());
    if (g_file)
    {
        const int written =
            std::fprintf(g_file, "[%s] %.*s\n", prefix, static_cast<int>(line.size()), line.data());
        std::fflush(g_file);
        g_fileBytes += written > 0 ? static_cast<std::size_t>(written) : 0;
        if (g_fileBytes >= g_maxFileBytes)
        {
            // Reopening does the rotation, since _openFile finds the file full. With a limit of
            // 100 and 95 bytes held, "[info] ok" and its newline add 10, and 105 triggers it.
            std::fclose(g_file);
            _openFile();
        }
    }
}

void Log::SetFile(const std::string& path, std::size_t maxBytes)
{
    std::lock_guard lock(g_mutex);
    if (g_file)
        std::fclose(g_file);
    // With an empty path nothing reopens the file, so a stale handle would reach Write.
    g_file = nullptr;
    g_path = path;
    g_maxFileBytes = maxBytes;
    if (!path.empty())
        _openFile();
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
    // The copy is made before the lock is released.
    return g_lastLine;
}

} // namespace engine
