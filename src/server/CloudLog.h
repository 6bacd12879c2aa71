// The service's log: one JSON object per line on stderr ("time", "level", "event" and the
// event's own fields), so that a collector reads it without parsing prose. Safe to call
// from every request thread. Tokens, device secrets, codes and keys never go in a field.
#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace cloud
{

class CloudLog
{
public:
    static void Info(std::string_view event, nlohmann::json fields = nlohmann::json::object());
    static void Warning(std::string_view event, nlohmann::json fields = nlohmann::json::object());
    static void Error(std::string_view event, nlohmann::json fields = nlohmann::json::object());

private:
    static void _write(const char* level, std::string_view event, nlohmann::json fields);
};

} // namespace cloud
