/*
 * The three levels differ only in the name they hand to _write, which builds the whole line first
 * and takes the lock just to print it, so lines from different threads do not mix.
 */
#include "server/CloudLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace cloud
{
namespace
{
std::mutex g_writeMutex;

// ISO 8601 in UTC with milliseconds: 2026-12-25T11:02:03.456Z
std::string _timestamp()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    // The reentrant form fills a local buffer, which matters because _timestamp runs before the
    // lock is taken.
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}
} // namespace

void CloudLog::Info(std::string_view event, nlohmann::json fields)
{
    _write("info", event, std::move(fields));
}

void CloudLog::Warning(std::string_view event, nlohmann::json fields)
{
    _write("warning", event, std::move(fields));
}

void CloudLog::Error(std::string_view event, nlohmann::json fields)
{
    _write("error", event, std::move(fields));
}

void CloudLog::_write(const char* level, std::string_view event, nlohmann::json fields)
{
    // Ordered, so time, level and event lead the line; a field with one of those names would
    // replace its value.
    nlohmann::ordered_json line;
    line["time"] = _timestamp();
    line["level"] = level;
    line["event"] = event;
    if (fields.is_object())
        for (auto& [key, value] : fields.items())
            line[key] = std::move(value);
    // Invalid UTF-8 in a field is replaced instead of making dump throw, and line breaks inside
    // strings are escaped, so one event stays one line.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::lock_guard lock(g_writeMutex);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

} // namespace cloud
