// The slash-separated paths of the node tree. A segment is 1 to 768 ASCII letters, digits,
// '_' or '-' (as the game itself allows), a whole path at most 2048 characters (so that
// every key fits the store's index), so that no path can reach outside its node ("..", empty segments), hide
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
    static constexpr std::size_t MAX_SEGMENT_LENGTH = 768;
    static constexpr std::size_t MAX_PATH_LENGTH = 2048; // a leaf's whole path, keys of its value included
    static constexpr std::size_t MAX_DEPTH = 64; // segments of a path, keys of its value included

    // Empty when the segment may name a node, else what is wrong with it.
    static std::string CheckSegment(std::string_view segment);
    // Empty when a whole path is short enough, else the fault.
    static std::string CheckLength(std::string_view path);
    // Splits a path into its segments; empty when every segment is valid, else the fault.
    static std::string Split(std::string_view path, std::vector<std::string>& segments);
    // "a", "a/b" for "a/b/c": the nodes above a path, nearest the root first.
    static std::vector<std::string> Ancestors(std::string_view path);
};

} // namespace cloud
