// Checks the slash-separated paths of the cloud database. A path is one or more
// segments joined by '/'; a segment is 1 to 768 ASCII letters, digits, '_' or '-'. So
// nothing can reach outside its node ("..", "/"), hide in control characters or smuggle
// an empty segment. Object keys inside written values are checked as segments too.
#pragma once

#include <string>
#include <string_view>

namespace platform
{

class DatabasePath
{
public:
    static constexpr std::size_t MAX_SEGMENT_LENGTH = 768;
    static constexpr std::size_t MAX_DEPTH = 32;

    // Empty when the segment may name a node, else a text saying what is wrong with it.
    static std::string CheckSegment(std::string_view segment);
    // Empty when the whole path is valid, else a text naming the path and the fault.
    static std::string Check(std::string_view path);
};

} // namespace platform
