// Player-facing texts by key, from one translation file per language (the resource
// "Localisation/localisation_<code>", JSON: {"translations": [{"id": key, "v": text}]}).
// Languages load on demand and stay loaded for the run; the first Get loads the run's
// chosen language (GameLanguage, in the game session it is given), or English when it
// chose none.
#pragma once

#include "engine/storage/Resources.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace game
{

class GameSession;

class LocaliseManager
{
public:
    static constexpr const char* DefaultLang = "en";

    // Reads the translation files from the game's resources for the run of session, or
    // from another folder for no run (the default language first).
    explicit LocaliseManager(const GameSession& session);
    LocaliseManager();
    explicit LocaliseManager(engine::Resources resources, const GameSession* session = nullptr);

    // The current language's text for tag; empty when the key or its text is missing.
    // With no current language it first loads the run's chosen one; when there is none
    // (or its file is missing) it warns and loads the default one; a default
    // language without a file is tried again (and logged again) on every call.
    const std::string& Get(std::string_view tag);
    // Makes langCode current, loading its file the first time. A missing or unreadable
    // file is logged; for another language than the default, the default is loaded in its
    // place.
    void ChangeLang(const std::string& langCode);

private:
    struct KeyHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using TextMap = std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>>;

    const std::string& _find(std::string_view tag) const; // in the current language

    engine::Resources m_resources;
    const GameSession* m_session;                           // whose chosen language loads first; may be null
    std::unordered_map<std::string, TextMap> m_loadedLangs; // only languages whose file was read
    const TextMap* m_currLang = nullptr;                    // null until a language is loaded
};

} // namespace game
