// The node tree's values, one row per leaf as the game's embedded store keeps them: an
// object becomes its children's paths, null and empty objects hold nothing, and anything
// else (a number, a text, a truth value, an array) is one leaf stored as compact JSON.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace cloud
{

struct NodeLeaf
{
    std::string Path;
    std::string Value; // compact JSON of a scalar or an array
};

enum class TreeFault
{
    NONE,
    BAD_KEY,  // an object key that is not a valid path segment
    TOO_DEEP, // nests deeper than the tree allows
};

class NodeTree
{
public:
    static constexpr std::size_t MAX_NESTING = 64; // brackets of a request body, keys below a path

    // The deepest bracket nesting of a JSON text, not counting brackets inside strings;
    // counts no further than limit + 1, so it is cheap on hostile input.
    static std::size_t NestingDepth(std::string_view json, std::size_t limit = MAX_NESTING);

    // The leaves of value written at path, whose depth in segments is pathDepth.
    static TreeFault Flatten(const nlohmann::json& value, const std::string& path, std::size_t pathDepth,
                             std::vector<NodeLeaf>& leaves, std::string& error);

    // Rebuilds the subtree at path from its rows (any order); null when there are none.
    // False with error set when a row's value is not JSON or a leaf sits above another.
    static bool Assemble(const std::string& path, const std::vector<NodeLeaf>& rows, nlohmann::json& tree,
                         std::string& error);
};

} // namespace cloud
