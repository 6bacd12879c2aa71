// Integer preferences kept on the device between runs ("MutePreference" = 1), stored as
// one JSON object in "preferences.json" in the data folder. Every SetInt rewrites the
// file atomically, so a crash never loses more than the change being made.
#pragma once

#include "engine/storage/DataFolder.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine
{

class Preferences
{
public:
    static constexpr const char* FILE_NAME = "preferences.json";

    // Reads the stored preferences. A missing file means none are stored. A damaged file
    // (not JSON, not an object) is logged and read as empty, and it is left on disk until
    // the next SetInt replaces it; a member that is not a 32-bit integer is logged and
    // skipped.
    explicit Preferences(DataFolder folder);

    // The stored value of key, or defaultValue when none is stored.
    int GetInt(std::string_view key, int defaultValue) const;
    bool HasKey(std::string_view key) const;
    // Stores value under key and writes the file at once. False (logged) when the file
    // could not be written; the value still holds for the rest of this run.
    bool SetInt(std::string_view key, int value);

private:
    DataFolder m_folder;
    std::map<std::string, int, std::less<>> m_values; // written sorted by key
};

} // namespace engine
