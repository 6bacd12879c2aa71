/*
 * Formats numbers and upper-cases text with ICU, following one culture kept in the game session. A
 * number goes through _formatter, which picks or builds the formatter for its count of decimals,
 * and then through _toText, which turns ICU's UTF-16 result into UTF-8. Setting a culture installs
 * a fresh state, so formatters built for the former one are not used again.
 */
#include "game/text/StringFormatUtil.h"

#include "game/session/GameSession.h"

#include "engine/core/Log.h"

#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <memory>
#include <optional>
#include <string_view>

namespace game
{
namespace
{

constexpr int M_MAX_DECIMALS = 15;

// The culture in use and one formatter per count of decimals, made when first asked for.
struct NumberFormatState
{
    icu::Locale Culture;
    // Indexed by the count of decimals itself, 0 to 15, hence one slot more than the maximum.
    std::array<std::optional<icu::number::LocalizedNumberFormatter>, M_MAX_DECIMALS + 1> Formatters;
};

icu::Locale _deviceCulture()
{
    const icu::Locale& device = icu::Locale::getDefault();
    // The C locale is no language choice: show numbers as in English rather than ungrouped.
    if (device.getLanguage()[0] == '\0' || std::string_view(device.getVariant()) == "POSIX")
        return icu::Locale("en", "US");
    return device;
}

// The run's culture and its formatters (the game session's), the device's on first use.
NumberFormatState& _nfi(GameSession& session)
{
    if (NumberFormatState* state = session.Find<NumberFormatState>())
        return *state;
    return session.Install(std::make_unique<NumberFormatState>(NumberFormatState{_deviceCulture(), {}}));
}

const icu::number::LocalizedNumberFormatter& _formatter(GameSession& session, int numDecimal)
{
    // With asserts compiled out, the clamp keeps the index inside Formatters: a request for 20
    // decimals is served as 15.
    assert(numDecimal >= 0 && numDecimal <= M_MAX_DECIMALS && "numDecimal is 0 to 15");
    numDecimal = std::clamp(numDecimal, 0, M_MAX_DECIMALS);
    NumberFormatState& nfi = _nfi(session);
    // A reference to the slot, so that a formatter built below stays there for the next call.
    std::optional<icu::number::LocalizedNumberFormatter>& formatter = nfi.Formatters[numDecimal];
    if (!formatter)
        formatter = icu::number::NumberFormatter::withLocale(nfi.Culture)
                        .precision(numDecimal == 0 ? icu::number::Precision::integer()
                                                   : icu::number::Precision::fixedFraction(numDecimal))
                        // Group every number the way the culture groups thousands, 1000 included.
                        .grouping(UNUM_GROUPING_ON_ALIGNED)
                        .roundingMode(UNUM_ROUND_HALFUP)
                        .sign(UNUM_SIGN_NEGATIVE);
    return *formatter;
}

// status arrives from the format call. ICU functions do nothing when handed a failed code, so the
// one check after toString covers both steps; a failure gives an empty text.
std::string _toText(const icu::number::FormattedNumber& formatted, UErrorCode status)
{
    std::string text;
    const icu::UnicodeString unicode = formatted.toString(status);
    if (U_FAILURE(status))
    {
        engine::Log::Error(std::string("[StringFormatUtil] A number could not be formatted: ") +
                           u_errorName(status));
        return text;
    }
    unicode.toUTF8String(text);
    return text;
}

} // namespace

void StringFormatUtil::SetCulture(GameSession& session, const std::string& name)
{
    // The slots start empty because a formatter has its locale built in and cannot follow a change
    // of culture.
    session.Install(std::make_unique<NumberFormatState>(
        NumberFormatState{icu::Locale::createCanonical(name.c_str()), {}}));
}

std::string StringFormatUtil::Culture(GameSession& session)
{
    return _nfi(session).Culture.getName();
}

std::string StringFormatUtil::FormatInteger(GameSession& session, std::int32_t value, int numDecimal)
{
    // Widening to 64 bits loses nothing, so both integer forms share one path: 1234 with 2
    // decimals reads 1,234.00 in en_US.
    return FormatLong(session, value, numDecimal);
}

std::string StringFormatUtil::FormatLong(GameSession& session, std::int64_t value, int numDecimal)
{
    // ICU reads the code before it writes it, so it must start as a success.
    UErrorCode status = U_ZERO_ERROR;
    const icu::number::FormattedNumber formatted = _formatter(session, numDecimal).formatInt(value, status);
    return _toText(formatted, status);
}

std::string StringFormatUtil::FormatFloat(GameSession& session, float value, int numDecimal)
{
    UErrorCode status = U_ZERO_ERROR;
    // The float is widened to double first, and its binary error shows once enough decimals are
    // asked for: 0.1f reads 0.10 with 2 decimals but 0.100000001 with 9.
    const icu::number::FormattedNumber formatted =
        _formatter(session, numDecimal).formatDouble(value, status);
    return _toText(formatted, status);
}

std::string StringFormatUtil::ToUpper(GameSession& session, const std::string& text)
{
    std::string upper;
    // Case rules depend on the culture: a Turkish one turns i into a dotted capital. The result
    // can be longer than the input, as ß becomes SS.
    icu::UnicodeString::fromUTF8(text).toUpper(_nfi(session).Culture).toUTF8String(upper);
    return upper;
}

} // namespace game
