// The language a run shows its texts in, and the culture its numbers are grouped in. The
// program picks it once at start, from the player's preferred locales or a command-line
// choice, before any text is looked up; the run's game session keeps it. A run that
// picked none reads English.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game
{

class GameSession;

class GameLanguage
{
public:
    // The languages the game ships a translation file for, English first.
    static constexpr std::array<const char*, 4> LANGUAGES{"en", "fr", "de", "es"};

    // One preferred locale of the player: an ISO 639 language and, if known, an ISO 3166
    // country ("fr", "CA").
    struct Locale
    {
        std::string Language;
        std::string Country;
    };

    // Whether the game has a translation file for this language code.
    static bool IsShipped(std::string_view code);
    // The first of the preferred locales, in the player's order, whose language is
    // shipped; English in the United States when none is.
    static Locale Pick(const std::vector<Locale>& preferred);
    // A locale read from a POSIX locale name such as "de_AT.UTF-8" or "fr_FR@euro", or
    // from a BCP 47 tag such as "es-MX"; none for "C", "POSIX" or an empty name.
    static std::optional<Locale> FromName(std::string_view name);

    // Makes this the run's language: texts from its translation file, numbers in its
    // culture (the language with its country, or the language's home country when the
    // locale names none). The language must be shipped.
    static void Choose(GameSession& session, const Locale& locale);
    // The run's language code, if one was chosen.
    static std::optional<std::string> Chosen(const GameSession& session);
};

} // namespace game
