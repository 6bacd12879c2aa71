/*
 * Builds the daily texts by localising a key and putting a formatted figure in place of a tag; a
 * text without the tag comes back as it was.
 */
#include "game/screens/DailyTexts.h"

#include "game/services/GameServices.h"
#include "game/text/LocaliseConstants.h"
#include "game/text/StringFormatUtil.h"

#include <cstdio>
#include <string_view>

namespace game
{
namespace
{
std::string _replaced(std::string text, std::string_view tag, const std::string& value)
{
    // The search goes on behind the inserted value, so a value containing the tag would not be
    // replaced again without end.
    for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + value.size()))
        text.replace(at, tag.size(), value);
    return text;
}
} // namespace

std::string DailyTexts::WithTime(GameSession& session, const char* key, double seconds)
{
    return _replaced(GameServices::Localise(session, key), LocaliseConstants::TAG_TIME,
                     StringFormatUtil::FormatFloat(session, static_cast<float>(seconds), 2) + " s");
}

std::string DailyTexts::WithTimeLeft(GameSession& session, const char* key, std::int64_t seconds)
{
    // A negative time reads 00:00:00. Hours do not wrap at a day: 3725 gives 01:02:05 and 90000
    // gives 25:00:00.
    const std::int64_t clamped = seconds < 0 ? 0 : seconds;
    char clock[32];
    std::snprintf(clock, sizeof(clock), "%02lld:%02lld:%02lld", static_cast<long long>(clamped / 3600),
                  static_cast<long long>(clamped / 60 % 60), static_cast<long long>(clamped % 60));
    return _replaced(GameServices::Localise(session, key), LocaliseConstants::TAG_TIME_LEFT, clock);
}

} // namespace game
