// The slash-separated paths of the node tree. A segment is 1 to 128 ASCII letters, digits,
// '_' or '-', so that no path can reach outside its node ("..", empty segments), hide
// control characters, or change the order the subtree queries rely on. Every segment of a
// request's path, and every object key of a written value, is checked before it becomes
// part of a key.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cloud
{

class NodePath
{
public:
    static constexpr std::size_t MAX_SEGMENT_LENGTH = 128;
    static constexpr std::size_t MAX_DEPTH = 64; // segments of a path, keys of its value included

    // Empty when the segment may name a node, else what is wrong with it.
    static std::string CheckSegment(std::string_view segment);
    // Splits a path into its segments; empty when every segment is valid, else the fault.
    static std::string Split(std::string_view path, std::vector<std::string>& segments);
    // "a", "a/b" for "a/b/c": the nodes above a path, nearest the root first.
    static std::vector<std::string> Ancestors(std::string_view path);
};

} // namespace cloud
