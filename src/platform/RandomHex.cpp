/*
 * Draws a number from 0 to 255 for each byte and appends its high half, then its low half, so 10
 * gives "0a".
 */
#include "platform/RandomHex.h"

#include <random>

namespace platform
{

std::string RandomHex(std::size_t bytes)
{
    static constexpr char M_DIGITS[] = "0123456789abcdef";
    std::random_device device;
    std::uniform_int_distribution<int> pick(0, 255);
    std::string text;
    text.reserve(bytes * 2);
    for (std::size_t i = 0; i < bytes; ++i)
    {
        const int byte = pick(device);
        text += M_DIGITS[byte >> 4];
        text += M_DIGITS[byte & 0xf];
    }
    return text;
}

} // namespace platform
