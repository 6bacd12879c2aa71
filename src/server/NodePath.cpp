/*
 * Checks paths byte by byte and cuts them at their slashes, giving a fault as text and success as
 * an empty string. Split tests the whole length first, then each piece as it is cut, so a leading,
 * trailing or doubled slash fails as an empty segment.
 */
#include "server/NodePath.h"

namespace cloud
{
namespace
{
bool _isSegmentChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}
} // namespace

std::string NodePath::CheckSegment(std::string_view segment)
{
    if (segment.empty())
        return "empty path segment";
    if (segment.size() > MAX_SEGMENT_LENGTH)
        return "path segment longer than " + std::to_string(MAX_SEGMENT_LENGTH) + " characters";
    for (char c : segment)
        if (!_isSegmentChar(c))
            return "path segment with a character other than letters, digits, '_' and '-'";
    return {};
}

std::string NodePath::CheckLength(std::string_view path)
{
    if (path.size() > MAX_PATH_LENGTH)
        return "path longer than " + std::to_string(MAX_PATH_LENGTH) + " characters";
    return {};
}

std::string NodePath::Split(std::string_view path, std::vector<std::string>& segments)
{
    segments.clear();
    if (std::string fault = CheckLength(path); !fault.empty())
        return fault;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t slash = path.find('/', start);
        // With no slash left, the count is npos and substr takes the rest of the path as its last
        // segment.
        const std::string_view segment =
            path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (std::string fault = CheckSegment(segment); !fault.empty())
            return fault;
        // Tested before the push: 64 segments pass, a 65th is refused, and the 64 already split
        // stay in segments.
        if (segments.size() == MAX_DEPTH)
            return "path deeper than " + std::to_string(MAX_DEPTH) + " segments";
        segments.emplace_back(segment);
        if (slash == std::string_view::npos)
            return {};
        start = slash + 1;
    }
}

std::vector<std::string> NodePath::Ancestors(std::string_view path)
{
    std::vector<std::string> ancestors;
    // A path of one segment has no slash and so no ancestors.
    for (std::size_t slash = path.find('/'); slash != std::string_view::npos;
         slash = path.find('/', slash + 1))
        ancestors.emplace_back(path.substr(0, slash));
    return ancestors;
}

} // namespace cloud
