// Numbers as the player reads them: grouped with the separators of the device's
// language (1,000 in English, 1.000 in German) and a fixed count of decimals. Every
// counter and price on screen goes through it. The culture is the run's: kept in its game
// session. Main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace game
{

class GameSession;

class StringFormatUtil
{
public:
    // Formats every later number for this culture, an ICU locale name such as "en_US" or
    // "de_DE". Without it the device's culture is taken at the first call and kept for the
    // run (the C/POSIX locale, which has no grouping, reads as en_US).
    static void SetCulture(GameSession& session, const std::string& name);
    // The culture in use, as an ICU locale name.
    static std::string Culture(GameSession& session);

    // value with grouping and exactly numDecimal decimals (0 to 15; none and no
    // separator for 0). Halves round away from zero; a value that rounds to zero shows
    // no minus sign.
    static std::string FormatInteger(GameSession& session, std::int32_t value, int numDecimal);
    static std::string FormatLong(GameSession& session, std::int64_t value, int numDecimal);
    static std::string FormatFloat(GameSession& session, float value, int numDecimal);

    // text (UTF-8) in upper case as the run's culture writes it, accents kept ("vidéo"
    // becomes "VIDÉO").
    static std::string ToUpper(GameSession& session, const std::string& text);
};

} // namespace game
