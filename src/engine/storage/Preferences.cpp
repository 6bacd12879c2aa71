/*
 * Holds the preferences in a map that is filled once, at construction, and answers lookups from
 * memory. SetInt changes the map and then writes all of it back through the data folder, so the
 * file is a full copy of the map after each successful write.
 */
#include "engine/storage/Preferences.h"

#include "engine/core/Log.h"
#include "engine/records/JsonDocument.h"
#include "engine/records/RecordJson.h"

#include <nlohmann/json.hpp>

namespace engine
{

Preferences::Preferences(DataFolder folder) : m_folder(std::move(folder))
{
    std::string text;
    if (!m_folder.Exists(FILE_NAME) || !m_folder.ReadText(FILE_NAME, text))
        return;
    JsonDocument document;
    if (!document.Parse(text) || !RecordJson::IsObject(document.Root()))
    {
        Log::Warning(std::string("[Preferences] '") + m_folder.PathOf(FILE_NAME) +
                     "' is damaged; starting with no stored preferences");
        return;
    }
    for (const auto& [key, node] : document.Root().items())
    {
        int value = 0;
        // A skipped member never enters the map, so the next SetInt drops it from the file.
        if (RecordJson::Get(node, value))
            m_values.emplace(key, value);
        else
            Log::Warning("[Preferences] '" + key + "' in " + FILE_NAME + " is not a 32-bit integer; skipped");
    }
}

int Preferences::GetInt(std::string_view key, int defaultValue) const
{
    // The map's transparent comparison lets find take the string_view without building a string.
    const auto it = m_values.find(key);
    return it == m_values.end() ? defaultValue : it->second;
}

bool Preferences::HasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

bool Preferences::SetInt(std::string_view key, int value)
{
    // The map is changed before the write, so after a failed write the next successful one still
    // carries this value.
    const auto it = m_values.find(key);
    if (it == m_values.end())
        m_values.emplace(std::string(key), value);
    else
        it->second = value;

    JsonDocument document;
    RecordJson::MakeObject(document.Root());
    for (const auto& [name, stored] : m_values)
        RecordJson::Set(RecordJson::Add(document.Root(), name.c_str()), stored);
    return m_folder.WriteText(FILE_NAME, document.Dump());
}

} // namespace engine
