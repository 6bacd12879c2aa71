// Numbers as the player reads them: grouped with the separators of the device's
// language (1,000 in English, 1.000 in German) and a fixed count of decimals. Every
// counter and price on screen goes through it. Main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace game
{

class StringFormatUtil
{
public:
    // Formats every later number for this culture, an ICU locale name such as "en_US" or
    // "de_DE". Without it the device's culture is taken at the first call and kept for the
    // run (the C/POSIX locale, which has no grouping, reads as en_US).
    static void SetCulture(const std::string& name);
    // The culture in use, as an ICU locale name.
    static std::string Culture();

    // value with grouping and exactly numDecimal decimals (0 to 15; none and no
    // separator for 0). Halves round away from zero; a value that rounds to zero shows
    // no minus sign.
    static std::string FormatInteger(std::int32_t value, int numDecimal);
    static std::string FormatLong(std::int64_t value, int numDecimal);
    static std::string FormatFloat(float value, int numDecimal);

    // text (UTF-8) in upper case as the culture writes it, accents kept ("vidéo" becomes
    // "VIDÉO").
    static std::string ToUpper(const std::string& text);
};

} // namespace game
