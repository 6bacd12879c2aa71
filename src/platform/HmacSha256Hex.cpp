/*
 * Spells each digest byte as two hex digits, high half first; a failed, empty digest gives empty
 * text.
 */
#include "platform/HmacSha256.h"

namespace platform
{

std::string HmacSha256Hex(const std::string& key, const std::string& text)
{
    static constexpr char M_DIGITS[] = "0123456789abcdef";
    std::string hex;
    for (const char byte : HmacSha256(key, text))
    {
        // The cast stops a negative char from indexing before the table: 0xAF gives 'a', then 'f'.
        hex += M_DIGITS[static_cast<unsigned char>(byte) >> 4];
        hex += M_DIGITS[static_cast<unsigned char>(byte) & 0xf];
    }
    return hex;
}

} // namespace platform
