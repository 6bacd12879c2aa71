/*
 * Checks how a player's language is found and used: a system locale name is read into a language
 * and a country, the first preferred language the game ships is picked, and the choice is stored
 * in a session. From that session both the translated texts and the number format are taken. The
 * choice belongs to the session, so a new session starts without one.
 */
#include "game/text/GameLanguage.h"

#include "game/session/GameSession.h"
#include "game/text/LocaliseManager.h"
#include "game/text/StringFormatUtil.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace
{

using game::GameLanguage;
using Locale = GameLanguage::Locale;

TEST(GameLanguage, ReadsLocaleNames)
{
    struct Case
    {
        const char* Name;
        std::optional<Locale> Expected;
    };
    // Encoding and modifier suffixes are cut off, a hyphen works like an underscore, and letter
    // case is corrected. A name without a country is still valid, but the C and POSIX names,
    // digits and an empty name give no locale.
    const Case cases[] = {
        {"fr_FR.UTF-8", Locale{"fr", "FR"}},
        {"de_AT@euro", Locale{"de", "AT"}},
        {"es-MX", Locale{"es", "MX"}},
        {"pt", Locale{"pt", ""}},
        {"EN_gb", Locale{"en", "GB"}},
        {"C.UTF-8", std::nullopt},
        {"POSIX", std::nullopt},
        {"", std::nullopt},
        {"1234", std::nullopt},
    };
    for (const Case& c : cases)
    {
        const std::optional<Locale> read = GameLanguage::FromName(c.Name);
        // Stops at a mismatch, so below both values are present or both are absent.
        ASSERT_EQ(read.has_value(), c.Expected.has_value()) << c.Name;
        if (read)
        {
            EXPECT_EQ(read->Language, c.Expected->Language) << c.Name;
            EXPECT_EQ(read->Country, c.Expected->Country) << c.Name;
        }
    }
}

TEST(GameLanguage, PicksThePlayersFirstShippedLanguage)
{
    struct Case
    {
        std::vector<Locale> Preferred;
        Locale Expected;
    };
    // Order decides, not the best match: Japanese is not shipped, so German wins over the French
    // after it. The country is kept, even when empty, and English (US) stands in when nothing
    // fits.
    const Case cases[] = {
        {{{"ja", "JP"}, {"de", "CH"}, {"fr", "FR"}}, {"de", "CH"}},
        {{{"ES", "mx"}}, {"es", "MX"}},
        {{{"fr", ""}}, {"fr", ""}},
        {{{"ja", "JP"}}, {"en", "US"}},
        {{}, {"en", "US"}},
    };
    for (const Case& c : cases)
    {
        const Locale picked = GameLanguage::Pick(c.Preferred);
        EXPECT_EQ(picked.Language, c.Expected.Language);
        EXPECT_EQ(picked.Country, c.Expected.Country);
    }
}

TEST(GameLanguage, TheChosenLanguageGivesTheTextsAndTheNumbers)
{
    struct Case
    {
        Locale Chosen;
        const char* Play;
        const char* Thousand;
    };
    // The country matters for numbers: Mexican Spanish groups with a comma. French uses a narrow
    // no-break space. Get returns the text with its level placeholder still unfilled.
    const Case cases[] = {
        {{"fr", ""}, "Jouer le niveau %numLevel%", "1\u202f000"},
        {{"de", ""}, "Level %numLevel% spielen", "1.000"},
        {{"es", "MX"}, "Jugar el nivel %numLevel%", "1,000"},
        {{"en", "GB"}, "Tap to play level %numLevel%", "1,000"},
    };
    for (const Case& c : cases)
    {
        game::GameSession session; // the choice ends with the run
        GameLanguage::Choose(session, c.Chosen);
        // Cleared just before the manager is made, so a warning counted below comes from loading
        // or reading the texts.
        engine::Log::ResetCounts();
        game::LocaliseManager manager(session);
        EXPECT_EQ(manager.Get("Default.TapToPlay"), c.Play) << c.Chosen.Language;
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::WARNING), 0u) << "a chosen language is no fallback";
        EXPECT_EQ(game::StringFormatUtil::FormatInteger(session, 1000, 0), c.Thousand) << c.Chosen.Language;
    }
    const game::GameSession fresh;
    EXPECT_FALSE(GameLanguage::Chosen(game::GameSession::Current()).has_value())
        << "a new run has chosen nothing";
}

} // namespace
