/*
 * Turns a JSON settings text into a PlatformConfig. Load maps the outcome of reading the file to
 * either FromJson or the defaults. FromJson starts from the defaults, lets the _read overloads
 * replace the members that the text gives with the right type, and then checks the values that
 * have to fit a form or each other. What fails a check is logged and replaced by a default or an
 * empty value, so the caller gets no error to handle.
 */
#include "platform/PlatformConfig.h"

#include "engine/core/Log.h"
#include "engine/records/JsonNesting.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/TextFile.h"

#include <nlohmann/json.hpp>

namespace platform
{
namespace
{
using Json = nlohmann::json;

// The field's type picks the overload, so the type declared in PlatformConfig decides what the
// JSON must hold. An absent member passes silently, while a null or a number is logged. The
// message shows the value the field already had, not the one in the file.
void _read(const Json& root, const char* name, std::string& field, std::string_view source)
{
    const auto it = root.find(name);
    if (it == root.end())
        return;
    if (it->is_string())
        field = it->get<std::string>();
    else
        engine::Log::Error("[PlatformConfig] " + std::string(source) + ": \"" + name +
                           "\" is not a text; keeping \"" + field + "\"");
}

// Takes only a JSON true or false: 1, 0 and "true" count as the wrong type.
void _read(const Json& root, const char* name, bool& field, std::string_view source)
{
    const auto it = root.find(name);
    if (it == root.end())
        return;
    if (it->is_boolean())
        field = it->get<bool>();
    else
        engine::Log::Error("[PlatformConfig] " + std::string(source) + ": \"" + name +
                           "\" is not true or false; keeping " + (field ? "true" : "false"));
}

// Durations must be positive seconds.
void _read(const Json& root, const char* name, float& field, std::string_view source)
{
    const auto it = root.find(name);
    if (it == root.end())
        return;
    // is_number has to come first, because get<double> throws on a text. Both limits are
    // exclusive: 0 and 3600 are refused, 0.5 and 3599 are taken.
    if (it->is_number() && it->get<double>() > 0.0 && it->get<double>() < 3600.0)
        field = it->get<float>();
    else
        engine::Log::Error("[PlatformConfig] " + std::string(source) + ": \"" + name +
                           "\" is not a number of seconds in (0, 3600); keeping " + std::to_string(field));
}
} // namespace

PlatformConfig PlatformConfig::Load(const std::string& path)
{
    std::string text;
    switch (engine::TextFile::Read(path, text))
    {
    case engine::TextFile::ReadResult::OK:
        return FromJson(text, path);
    case engine::TextFile::ReadResult::MISSING:
        engine::Log::Info("[PlatformConfig] No " + path + ": using the default settings");
        return {};
    case engine::TextFile::ReadResult::FAILED:
        break;
    }
    engine::Log::Error("[PlatformConfig] " + path + " cannot be read: using the default settings");
    return {};
}

PlatformConfig PlatformConfig::FromJson(std::string_view text, std::string_view source)
{
    PlatformConfig config;
    // Looks at the raw text before the parser does, so that too deep a nesting is refused without
    // building the tree.
    if (engine::JsonNesting::TooDeep(text))
    {
        engine::Log::Error("[PlatformConfig] " + std::string(source) + " " +
                           engine::JsonNesting::TooDeepReason() + ": using the defaults");
        return config;
    }
    // With exceptions off, a syntax error gives a discarded value, which is not an object either.
    // Broken JSON, an empty text and a valid array such as [1] therefore all end in the branch
    // below.
    const Json root = Json::parse(text, nullptr, false);
    if (!root.is_object())
    {
        engine::Log::Error("[PlatformConfig] " + std::string(source) +
                           " is not a JSON object: using the defaults");
        return config;
    }
    // CloudUrl is read from "cloud"; the other members bear their field's name. A member not
    // listed here is ignored without a log line, so a misspelt name shows only as a default that
    // stays.
    _read(root, "DatabaseFile", config.DatabaseFile, source);
    _read(root, "GameServiceAppId", config.GameServiceAppId, source);
    _read(root, "GameServiceClientId", config.GameServiceClientId, source);
    _read(root, "GameServiceUser", config.GameServiceUser, source);
    _read(root, "GameServiceProvider", config.GameServiceProvider, source);
    _read(root, "cloud", config.CloudUrl, source);
    _read(root, "LeaderboardId", config.LeaderboardId, source);
    _read(root, "AdGameId", config.AdGameId, source);
    _read(root, "AdTestMode", config.AdTestMode, source);
    _read(root, "AdStandInSeconds", config.AdStandInSeconds, source);
    _read(root, "AdTimeoutSeconds", config.AdTimeoutSeconds, source);
    _read(root, "AnalyticsGameKey", config.AnalyticsGameKey, source);
    _read(root, "AnalyticsSecretKey", config.AnalyticsSecretKey, source);
    // The database is a file inside the data folder, never a path leading out of it.
    if (!engine::DataFolder::IsValidName(config.DatabaseFile) || config.DatabaseFile == ".")
    {
        engine::Log::Error("[PlatformConfig] " + std::string(source) + ": \"DatabaseFile\" \"" +
                           engine::DataFolder::Printable(config.DatabaseFile) +
                           "\" is not a file name; using \"" + PlatformConfig{}.DatabaseFile + "\"");
        config.DatabaseFile = PlatformConfig{}.DatabaseFile;
    }
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. An empty address is let through because it means that there is no hosted store.
    if (!config.CloudUrl.empty() && config.CloudUrl.rfind("http://", 0) != 0 &&
        config.CloudUrl.rfind("https://", 0) != 0)
    {
        engine::Log::Error("[PlatformConfig] " + std::string(source) + ": \"cloud\" \"" + config.CloudUrl +
                           "\" is not an http or https address; using the embedded store");
        config.CloudUrl.clear();
    }
    while (!config.CloudUrl.empty() && config.CloudUrl.back() == '/')
        config.CloudUrl.pop_back();
    if (!config.GameServiceProvider.empty() && config.GameServiceProvider.rfind("http://", 0) != 0 &&
        config.GameServiceProvider.rfind("https://", 0) != 0)
    {
        engine::Log::Error("[PlatformConfig] " + std::string(source) + ": \"GameServiceProvider\" \"" +
                           config.GameServiceProvider + "\" is not an http or https address; using none");
        config.GameServiceProvider.clear();
    }
    while (!config.GameServiceProvider.empty() && config.GameServiceProvider.back() == '/')
        config.GameServiceProvider.pop_back();
    if (config.AdTimeoutSeconds <= config.AdStandInSeconds)
    {
        engine::Log::Error(
            "[PlatformConfig] " + std::string(source) +
            ": \"AdTimeoutSeconds\" must exceed \"AdStandInSeconds\"; using the default durations");
        config.AdStandInSeconds = PlatformConfig{}.AdStandInSeconds;
        config.AdTimeoutSeconds = PlatformConfig{}.AdTimeoutSeconds;
    }
    return config;
}

} // namespace platform
