/*
 * Turns a text key into the current language's text through one hash map per language, each built
 * from its JSON file the first time that language is asked for. Get settles on a language when
 * none is current, ChangeLang loads or reselects one, and _find looks the key up in the map
 * m_currLang points at. That pointer aims into m_loadedLangs, whose elements keep their address
 * when it grows, so references handed out earlier stay good while further languages load.
 */
#include "game/text/LocaliseManager.h"

#include "game/text/GameLanguage.h"

#include "engine/core/Log.h"
#include "engine/records/Record.h"

#include <optional>
#include <tuple>
#include <vector>

namespace game
{
namespace
{

// One text of a translation file.
struct Translation
{
    std::string Id; // the key
    std::string V;  // the text, possibly with placeholder tags

    static constexpr auto Fields()
    {
        return std::tuple{engine::Field{"id", &Translation::Id}, engine::Field{"v", &Translation::V}};
    }
};

// A whole translation file.
struct TranslationLanguage
{
    std::vector<Translation> Translations;

    static constexpr auto Fields()
    {
        return std::tuple{engine::Field{"translations", &TranslationLanguage::Translations}};
    }
};

constexpr const char* M_PATH_PREFIX = "Localisation/localisation_";

} // namespace

LocaliseManager::LocaliseManager(const GameSession& session) : LocaliseManager(engine::Resources(), &session)
{}

LocaliseManager::LocaliseManager() : LocaliseManager(engine::Resources()) {}

LocaliseManager::LocaliseManager(engine::Resources resources, const GameSession* session)
    : m_resources(std::move(resources)), m_session(session)
{
    m_loadedLangs.reserve(2);
}

const std::string& LocaliseManager::Get(std::string_view tag)
{
    // Static because Get returns a reference: the empty answer has to outlive the call.
    static const std::string s_empty;
    if (!m_currLang)
    {
        // The language the run chose at start, else the default one.
        if (const std::optional<std::string> chosen =
                m_session ? GameLanguage::Chosen(*m_session) : std::optional<std::string>())
        {
            // ChangeLang may itself fall back to the default language, so the test below asks
            // whether any language is current, not whether the chosen one was read.
            ChangeLang(*chosen);
            if (m_currLang)
                return _find(tag);
        }
        engine::Log::Warning(
            std::string("[LocaliseManager] No current language set, loading in the default '") + DefaultLang +
            "'");
        ChangeLang(DefaultLang);
        if (!m_currLang)
            return s_empty;
    }
    return _find(tag);
}

const std::string& LocaliseManager::_find(std::string_view tag) const
{
    static const std::string s_empty;
    // The map's hash and comparison are transparent, so a string_view is looked up without
    // building a std::string.
    const auto it = m_currLang->find(tag);
    return it == m_currLang->end() ? s_empty : it->second;
}

void LocaliseManager::ChangeLang(const std::string& langCode)
{
    const auto loaded = m_loadedLangs.find(langCode);
    if (loaded != m_loadedLangs.end())
    {
        m_currLang = &loaded->second;
        engine::Log::Info("[LocaliseManager] Changed the language to " + langCode);
        return;
    }

    const std::string path = M_PATH_PREFIX + langCode;
    std::string text;
    TranslationLanguage language;
    // A file that is not a JSON object counts as missing; the reader has said why.
    if (!m_resources.LoadText(path, text) || !engine::ReadRecord(text, language, path))
    {
        engine::Log::Error("[LocaliseManager] Couldn't load the localisation file '" + path + "'");
        // Ends the recursion: the default language has nothing to fall back on. m_currLang keeps
        // what it had, be it null or another language.
        if (langCode == DefaultLang)
            return;
        engine::Log::Error("[LocaliseManager] Couldn't load the localisation file '" + path +
                           "', so loading our default lang '" + DefaultLang + "'");
        ChangeLang(DefaultLang);
        return;
    }

    TextMap texts;
    texts.reserve(language.Translations.size());
    int unnamed = 0;
    for (Translation& entry : language.Translations)
    {
        // Skipped entries are only counted here, so a bad file gives one warning rather than one
        // per entry.
        if (entry.Id.empty())
        {
            ++unnamed;
            continue;
        }
        texts.insert_or_assign(std::move(entry.Id), std::move(entry.V)); // a later entry wins
    }
    if (unnamed > 0)
        engine::Log::Warning("[LocaliseManager] " + path + ": " + std::to_string(unnamed) +
                             " entries without an id were skipped");

    // Points at the stored map, not at the local one, which has been moved from. Only a language
    // absent from m_loadedLangs gets this far, so no map in use is overwritten.
    m_currLang = &m_loadedLangs.insert_or_assign(langCode, std::move(texts)).first->second;
    engine::Log::Info("[LocaliseManager] Changed the language to " + langCode);
}

} // namespace game
