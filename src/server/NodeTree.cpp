/*
 * Turns JSON values into leaf rows and rows back into a JSON tree. Flatten walks down an object,
 * building each child's path from its parent's, and Assemble cuts the part of a row's path below
 * the requested node into keys again. NestingDepth works on raw text, with no parser, so it can
 * measure a text before it is parsed.
 */
#include "server/NodeTree.h"

#include "server/NodePath.h"

namespace cloud
{
using Json = nlohmann::json;

std::size_t NodeTree::NestingDepth(std::string_view json, std::size_t limit)
{
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i)
    {
        const char c = json[i];
        if (inString)
        {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string. Brackets inside a string are passed over too: [{"a":"]"}] has depth 2.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit)
                return deepest;
        }
        else if ((c == ']' || c == '}') && depth > 0)
            --depth;
    }
    return deepest;
}

// Recurses once per key level. On a fault, the leaves gathered before it stay in the vector, so a
// caller must check the result before using them.
TreeFault NodeTree::Flatten(const Json& value, const std::string& path, std::size_t pathDepth,
                            std::vector<NodeLeaf>& leaves, std::string& error)
{
    if (value.is_null())
        return TreeFault::NONE;
    if (!value.is_object())
    {
        // The replace handler writes a substitute character for invalid UTF-8, where the default
        // one would throw.
        leaves.push_back({path, value.dump(-1, ' ', false, Json::error_handler_t::replace)});
        return TreeFault::NONE;
    }
    for (const auto& [key, child] : value.items())
    {
        if (std::string fault = NodePath::CheckSegment(key); !fault.empty())
        {
            error = "a key under " + path + ": " + fault;
            return TreeFault::BAD_KEY;
        }
        // Bounds the recursion as well as the path: under a path of 2 segments, keys may go 62
        // levels further down.
        if (pathDepth + 1 > MAX_NESTING)
        {
            error =
                "the value under " + path + " nests deeper than " + std::to_string(MAX_NESTING) + " segments";
            return TreeFault::TOO_DEEP;
        }
        const std::string childPath = path + "/" + key;
        if (std::string fault = NodePath::CheckLength(childPath); !fault.empty())
        {
            error = "a key under " + path + ": " + fault;
            return TreeFault::BAD_KEY;
        }
        if (const TreeFault fault = Flatten(child, childPath, pathDepth + 1, leaves, error);
            fault != TreeFault::NONE)
            return fault;
    }
    return TreeFault::NONE;
}

bool NodeTree::Assemble(const std::string& path, const std::vector<NodeLeaf>& rows, Json& tree,
                        std::string& error)
{
    tree = nullptr;
    try
    {
        for (const NodeLeaf& row : rows)
        {
            Json value = Json::parse(row.Value);
            if (row.Path == path)
            {
                if (rows.size() > 1)
                    throw std::runtime_error("a leaf at the node and others below it");
                tree = std::move(value);
                continue;
            }
            // For path "users/u1" and row "users/u1/a/b", start is 9: the loop steps into "a",
            // creating it if absent, and the line after the loop stores the value under "b".
            Json* node = &tree;
            std::size_t start = path.size() + 1;
            for (std::size_t slash = row.Path.find('/', start); slash != std::string::npos;
                 start = slash + 1, slash = row.Path.find('/', start))
            {
                node = &(*node)[row.Path.substr(start, slash - start)];
                // A null node is one just created and becomes an object at the next key; a scalar
                // or an array here is a leaf that cannot have children.
                if (!node->is_null() && !node->is_object())
                    throw std::runtime_error("a leaf above " + row.Path);
            }
            (*node)[row.Path.substr(start)] = std::move(value);
        }
    }
    catch (const std::exception& e)
    {
        error = "damaged node under " + path + ": " + e.what();
        return false;
    }
    return true;
}

} // namespace cloud
