// The embedded analytics service: each progression event becomes one JSON line
// {"time": "<UTC ISO 8601>", "status": "start"|"complete"|"fail", "level": "<text>"}
// appended to "analytics.jsonl" in the data folder and flushed at once.
#pragma once

#include "platform/Analytics.h"

#include <cstdio>
#include <string>

namespace platform
{

class FileAnalytics final : public Analytics
{
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    explicit FileAnalytics(const std::string& folder);
    FileAnalytics(const FileAnalytics&) = delete;
    FileAnalytics& operator=(const FileAnalytics&) = delete;
    ~FileAnalytics() override;

    // Opens the file for appending (created when missing).
    void Initialise() override;
    void ProgressionEvent(ProgressionStatus status, std::string_view level) override;

    const std::string& FilePath() const { return m_filePath; }

private:
    void _reportFailure(const std::string& what);

    std::string m_filePath;
    std::FILE* m_file = nullptr;
    bool m_initialised = false;
    bool m_failureReported = false; // a broken file is logged once, not on every event
};

} // namespace platform
