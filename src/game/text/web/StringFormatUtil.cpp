// Numbers in a page: the browser's own number formats (its Intl, on the same Unicode
// locale data as the desktop's ICU) rather than a second copy of ICU in the download. The
// options ask for what the desktop's formatter does: every number grouped, halves away
// from zero, no minus on a zero, and a float read as the shortest decimal of its double.
#include "game/text/StringFormatUtil.h"

#include "game/session/GameSession.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace game
{
namespace
{
constexpr int M_MAX_DECIMALS = 15;

// clang-format off
EM_JS(char*, _browserCulture, (), {
    const name = (navigator.language || "en-US").replace(/-/g, "_");
    return stringToNewUTF8(name);
});

EM_JS(char*, _browserFormat, (const char* culture, const char* decimal, int decimals), {
    let text = "";
    try {
        text = new Intl.NumberFormat(UTF8ToString(culture).replace(/_/g, "-"), {
            useGrouping: "always", minimumFractionDigits: decimals, maximumFractionDigits: decimals,
            roundingMode: "halfExpand", signDisplay: "negative"
        }).format(UTF8ToString(decimal));
    } catch (error) {
        console.warn("[StringFormatUtil] A number could not be formatted: " + error);
    }
    return stringToNewUTF8(text);
});

EM_JS(char*, _browserUpper, (const char* culture, const char* text), {
    let upper = UTF8ToString(text);
    try {
        upper = upper.toLocaleUpperCase(UTF8ToString(culture).replace(/_/g, "-"));
    } catch (error) {
        upper = upper.toUpperCase();
    }
    return stringToNewUTF8(upper);
});

// The shortest decimal that reads back as the same double, as the desktop's formatter
// starts from.
EM_JS(char*, _shortestDecimal, (double value), { return stringToNewUTF8(String(value)); });
// clang-format on

std::string _taken(char* text)
{
    std::string result = text ? text : "";
    std::free(text);
    return result;
}

// The run's culture, an ICU-style name ("en_US"), kept in its game session; the browser's
// until one is set.
struct PageCulture
{
    std::string Name;
};

std::string& _culture(GameSession& session)
{
    PageCulture& culture = session.Single<PageCulture>();
    if (culture.Name.empty())
        culture.Name = _taken(_browserCulture());
    return culture.Name;
}

std::string _format(GameSession& session, const std::string& decimal, int numDecimal)
{
    return _taken(_browserFormat(_culture(session).c_str(), decimal.c_str(),
                                 std::clamp(numDecimal, 0, M_MAX_DECIMALS)));
}
} // namespace

void StringFormatUtil::SetCulture(GameSession& session, const std::string& name)
{
    std::string culture = name; // an ICU-style name, as the desktop's formatter names it
    std::replace(culture.begin(), culture.end(), '-', '_');
    _culture(session) = culture;
}

std::string StringFormatUtil::Culture(GameSession& session)
{
    return _culture(session);
}

std::string StringFormatUtil::FormatInteger(GameSession& session, std::int32_t value, int numDecimal)
{
    return FormatLong(session, value, numDecimal);
}

std::string StringFormatUtil::FormatLong(GameSession& session, std::int64_t value, int numDecimal)
{
    return _format(session, std::to_string(value), numDecimal);
}

std::string StringFormatUtil::FormatFloat(GameSession& session, float value, int numDecimal)
{
    return _format(session, _taken(_shortestDecimal(value)), numDecimal);
}

std::string StringFormatUtil::ToUpper(GameSession& session, const std::string& text)
{
    return _taken(_browserUpper(_culture(session).c_str(), text.c_str()));
}

} // namespace game
