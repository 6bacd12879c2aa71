/*
 * Walks a path from left to right and returns the first fault as text, with an empty string
 * meaning valid. Check passes each segment to CheckSegment, so paths and single keys obey the same
 * rule.
 */
#include "platform/DatabasePath.h"

#include <cstdio>

namespace platform
{
namespace
{
// Plain range comparisons do not depend on the locale, as std::isalnum would.
bool _isSegmentChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Control and non-ASCII bytes are shown as \xNN so that the log line stays readable.
std::string _printable(std::string_view text)
{
    std::string out;
    for (char c : text)
    {
        // Where char is signed, the byte 0xc3 would be negative and print as ffffffc3 without this
        // cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f)
        {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\x%02x", byte);
            out += escaped;
        }
        else
            out += c;
    }
    return out;
}
} // namespace

std::string DatabasePath::CheckSegment(std::string_view segment)
{
    if (segment.empty())
        return "empty segment";
    if (segment.size() > MAX_SEGMENT_LENGTH)
        return "segment longer than " + std::to_string(MAX_SEGMENT_LENGTH) + " characters";
    for (char c : segment)
        if (!_isSegmentChar(c))
            return "segment \"" + _printable(segment) +
                   "\" has a character other than letters, digits, '_', '-'";
    return {};
}

std::string DatabasePath::Check(std::string_view path)
{
    std::size_t depth = 0;
    std::size_t start = 0;
    while (true)
    {
        // Without a further slash, npos makes substr take the rest. "a/" leaves start at the end
        // of the path, so its last segment is empty and is refused, as is the middle one of
        // "a//b".
        const std::size_t slash = path.find('/', start);
        const std::string_view segment =
            path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (std::string fault = CheckSegment(segment); !fault.empty())
            return "path \"" + _printable(path) + "\": " + fault;
        // Counted after the segment check: 32 segments pass, the 33rd fails.
        if (++depth > MAX_DEPTH)
            return "path \"" + _printable(path) + "\": deeper than " + std::to_string(MAX_DEPTH) +
                   " segments";
        if (slash == std::string_view::npos)
            return {};
        start = slash + 1;
    }
}

} // namespace platform
