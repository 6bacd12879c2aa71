/*
 * Checks how numbers are written for a culture: grouping and decimal signs, rounding, and a fixed
 * count of decimals. The culture is stored in the current session, so each row sets it first and
 * formats afterwards. Rows run one after another on the same session, each replacing the culture
 * of the row before.
 */
#include "game/text/StringFormatUtil.h"

#include "game/session/GameSession.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using game::StringFormatUtil;

TEST(StringFormatUtil, GroupsDigitsAsTheCultureDoes)
{
    // Has to exist before the loop: the calls below reach it through GameSession::Current().
    const game::GameSession session; // the cultures set here end with the test
    struct Case
    {
        const char* Culture;
        // A function rather than a ready string, so the formatting runs only after the row's
        // culture has been set.
        std::function<std::string()> Format;
        const char* Expected;
    };
    // The last argument is the number of decimals, filled up with zeros: 1234.5 with two gives
    // 1,234.50, and the whole number 7 with one gives 7.0. Negative halves round away from zero as
    // well, so -2.5 becomes -3. The grouping sign goes between every three digits, counted from
    // the right.
    const Case cases[] = {
        {"en_US", [] { return StringFormatUtil::FormatInteger(game::GameSession::Current(), 1000, 0); },
         "1,000"},
        {"en_US", [] { return StringFormatUtil::FormatInteger(game::GameSession::Current(), 0, 0); }, "0"},
        {"en_US", [] { return StringFormatUtil::FormatInteger(game::GameSession::Current(), 999, 0); },
         "999"},
        {"en_US", [] { return StringFormatUtil::FormatInteger(game::GameSession::Current(), -1000, 0); },
         "-1,000"},
        {"en_US", [] { return StringFormatUtil::FormatInteger(game::GameSession::Current(), 1234567, 0); },
         "1,234,567"},
        {"en_US", [] { return StringFormatUtil::FormatLong(game::GameSession::Current(), 5000000000LL, 0); },
         "5,000,000,000"},
        {"en_US", [] { return StringFormatUtil::FormatFloat(game::GameSession::Current(), 1000.0f, 0); },
         "1,000"},
        {"en_US", [] { return StringFormatUtil::FormatFloat(game::GameSession::Current(), 2.5f, 0); },
         "3"}, // halves away from zero
        {"en_US", [] { return StringFormatUtil::FormatFloat(game::GameSession::Current(), -2.5f, 0); }, "-3"},
        {"en_US", [] { return StringFormatUtil::FormatFloat(game::GameSession::Current(), -0.4f, 0); },
         "0"}, // no "-0"
        {"en_US", [] { return StringFormatUtil::FormatFloat(game::GameSession::Current(), 1234.5f, 2); },
         "1,234.50"},
        {"en_US", [] { return StringFormatUtil::FormatInteger(game::GameSession::Current(), 7, 1); }, "7.0"},
        {"de_DE", [] { return StringFormatUtil::FormatInteger(game::GameSession::Current(), 1000, 0); },
         "1.000"},
        {"de_DE", [] { return StringFormatUtil::FormatInteger(game::GameSession::Current(), 1234567, 0); },
         "1.234.567"},
        {"de_DE", [] { return StringFormatUtil::FormatFloat(game::GameSession::Current(), 1000.0f, 0); },
         "1.000"},
        {"de_DE", [] { return StringFormatUtil::FormatFloat(game::GameSession::Current(), 1234.5f, 2); },
         "1.234,50"},
        {"es_ES", [] { return StringFormatUtil::FormatInteger(game::GameSession::Current(), 1000, 0); },
         "1.000"}, // four digits grouped too
    };
    for (const Case& c : cases)
    {
        StringFormatUtil::SetCulture(game::GameSession::Current(), c.Culture);
        EXPECT_EQ(c.Format(), c.Expected) << c.Culture;
    }
    // The culture is stored in one spelling: a name given with a hyphen is read back with an
    // underscore.
    StringFormatUtil::SetCulture(game::GameSession::Current(), "de-DE");
    EXPECT_EQ(StringFormatUtil::Culture(game::GameSession::Current()), "de_DE");
}

} // namespace
