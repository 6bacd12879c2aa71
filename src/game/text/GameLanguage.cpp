/*
 * Turns locale names into a language and country and keeps the chosen language in the game
 * session. FromName parses one name, Pick takes the first shipped entry of a list, and Choose
 * stores the language and sets the number culture. Chosen has a value only once Choose has run for
 * that session.
 */
#include "game/text/GameLanguage.h"

#include "game/session/GameSession.h"
#include "game/text/StringFormatUtil.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <memory>

namespace game
{
namespace
{

// The run's language, held by the game session.
struct ChosenLanguage
{
    std::string Code;
};

// Where a language is at home, for its numbers when the player's locale names no country.
constexpr std::array<std::pair<const char*, const char*>, 4> M_HOME_COUNTRIES{
    {{"en", "US"}, {"fr", "FR"}, {"de", "DE"}, {"es", "ES"}}};

std::string _lower(std::string_view text)
{
    std::string out(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string _upper(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

bool _isLetters(std::string_view text)
{
    // all_of is true for an empty range, so emptiness is tested separately.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c) != 0; });
}

} // namespace

bool GameLanguage::IsShipped(std::string_view code)
{
    return std::any_of(LANGUAGES.begin(), LANGUAGES.end(),
                       [&](const char* shipped) { return code == shipped; });
}

GameLanguage::Locale GameLanguage::Pick(const std::vector<Locale>& preferred)
{
    // {"it", "IT"} then {"DE", "at"} gives {"de", "AT"}. A missing country stays empty for Choose
    // to fill.
    for (const Locale& locale : preferred)
        if (IsShipped(_lower(locale.Language)))
            return {_lower(locale.Language), _upper(locale.Country)};
    return {"en", "US"};
}

std::optional<GameLanguage::Locale> GameLanguage::FromName(std::string_view name)
{
    // language[_COUNTRY][.codeset][@modifier], or language-COUNTRY.
    name = name.substr(0, std::min(name.find('.'), name.find('@')));
    // "de_AT.UTF-8" is "de_AT" by now and splits into "de" and "AT". Without a separator, npos
    // makes the whole name the language.
    const std::size_t separator = name.find_first_of("_-");
    const std::string_view language = name.substr(0, separator);
    if (!_isLetters(language) || language.size() > 3 || _lower(language) == "c" ||
        _lower(language) == "posix")
        return std::nullopt;
    Locale locale{_lower(language), {}};
    if (separator != std::string_view::npos)
    {
        // For "de_" this starts at the end of the name, which substr allows; the country stays
        // empty.
        const std::string_view country = name.substr(separator + 1, 2);
        if (_isLetters(country) && country.size() == 2)
            locale.Country = _upper(country);
    }
    return locale;
}

void GameLanguage::Choose(GameSession& session, const Locale& locale)
{
    // The match is case-sensitive, so the code must be lower case, as Pick returns it.
    assert(IsShipped(locale.Language) && "GameLanguage::Choose: a language the game ships");
    // {"de", ""} becomes "de_DE", while {"fr", "CA"} keeps its country.
    std::string country = locale.Country;
    if (country.empty())
        for (const auto& [language, home] : M_HOME_COUNTRIES)
            if (locale.Language == language)
                country = home;
    session.Install(std::make_unique<ChosenLanguage>(ChosenLanguage{locale.Language}));
    StringFormatUtil::SetCulture(session, locale.Language + "_" + country);
    engine::Log::Info("[GameLanguage] Texts in '" + locale.Language + "', numbers as in " +
                      StringFormatUtil::Culture(session));
}

std::optional<std::string> GameLanguage::Chosen(const GameSession& session)
{
    if (const ChosenLanguage* chosen = session.Find<ChosenLanguage>())
        return chosen->Code;
    return std::nullopt;
}

} // namespace game
