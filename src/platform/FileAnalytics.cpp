/*
 * Appends one JSON object per line to a file for each progression event. Initialise opens the file
 * and has to come first; ProgressionEvent stamps, formats and flushes each line, and the
 * destructor closes the file. Failures drop the event and reach the log once through
 * _reportFailure, never the caller.
 */
#include "platform/FileAnalytics.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

namespace platform
{
namespace
{
const char* _statusText(ProgressionStatus status)
{
    switch (status)
    {
    case ProgressionStatus::START: return "start";
    case ProgressionStatus::COMPLETE: return "complete";
    case ProgressionStatus::FAIL: return "fail";
    }
    return "start";
}

// Analytics are the one place where the wall clock belongs: events are stamped with
// when they happened, in UTC to the millisecond.
std::string _timestamp()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder keeps only the part below a second: 1234567 ms since the epoch leaves 567.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%S", &utc);
    // Padded to three digits, so 7 ms gives ".007Z". With the 19 characters before it, the text
    // fits the buffer.
    std::snprintf(text + length, sizeof(text) - length, ".%03dZ", static_cast<int>(millis));
    return text;
}
} // namespace

// Adds a slash only where one is needed; an empty folder gives the bare file name, relative to the
// working directory.
FileAnalytics::FileAnalytics(const std::string& folder)
    : m_filePath(folder.empty() || folder.back() == '/' ? folder + FILE_NAME : folder + "/" + FILE_NAME)
{}

FileAnalytics::~FileAnalytics()
{
    if (m_file)
        std::fclose(m_file);
}

void FileAnalytics::Initialise()
{
    if (m_initialised)
        return;
    // Set even if opening fails, so the file is not tried again.
    m_initialised = true;
    m_file = std::fopen(m_filePath.c_str(), "a");
    if (!m_file)
        _reportFailure(std::string("cannot open ") + m_filePath + ": " + std::strerror(errno));
}

void FileAnalytics::ProgressionEvent(ProgressionStatus status, std::string_view level)
{
    if (!m_file)
    {
        _reportFailure(m_initialised ? "the file " + m_filePath + " is not open" : "event before Initialise");
        return;
    }
    // The ordered type writes the members in the order they are set here, not alphabetically.
    nlohmann::ordered_json event;
    event["time"] = _timestamp();
    event["status"] = _statusText(status);
    event["level"] = std::string(level);
    // An indent of -1 keeps the object on one line. Invalid UTF-8 in level is replaced, where the
    // default handler would throw.
    const std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // Flushing each event hands it to the system at once, so a later crash of the game does not
    // lose it.
    if (std::fwrite(line.data(), 1, line.size(), m_file) != line.size() || std::fflush(m_file) != 0)
        _reportFailure("cannot write " + m_filePath + ": " + std::strerror(errno));
}

void FileAnalytics::_reportFailure(const std::string& what)
{
    // The flag is never reset, so a lasting failure does not add a log line per event.
    if (m_failureReported)
        return;
    m_failureReported = true;
    engine::Log::Error("[FileAnalytics] Events are dropped: " + what);
}

} // namespace platform
