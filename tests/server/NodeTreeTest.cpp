/*
 * Turns JSON values into flat leaves and back without a database. Flatten walks a value from a
 * base path and emits one path and JSON text per leaf, and Assemble rebuilds the value from such
 * leaves. Both report problems through their return value and an error text.
 */
#include "server/NodeTree.h"

#include <gtest/gtest.h>

namespace
{
using cloud::NodeLeaf;
using cloud::NodeTree;
using cloud::TreeFault;
using Json = nlohmann::json;

TEST(NodeTree, StoresOneLeafPerScalarOrArrayAndRebuildsTheSameSubtree)
{
    const Json record = {
        {"CurrLevel", 3}, {"Items", Json::array({1, 2})}, {"Ship", {{"Skin", "red"}, {"On", true}}}};
    std::vector<NodeLeaf> leaves;
    std::string error;
    // The 2 is the depth of the base path, which has two segments, so the nesting limit counts
    // from the root of the tree and not from the value.
    ASSERT_EQ(NodeTree::Flatten(record, "users/u1", 2, leaves, error), TreeFault::NONE) << error;

    std::vector<std::string> paths;
    for (const NodeLeaf& leaf : leaves)
        paths.push_back(leaf.Path);
    // The array stays a single leaf. On comes before Skin because the JSON library keeps object
    // keys sorted, whatever order they were written in.
    EXPECT_EQ(paths, (std::vector<std::string>{"users/u1/CurrLevel", "users/u1/Items", "users/u1/Ship/On",
                                               "users/u1/Ship/Skin"}));
    Json rebuilt;
    ASSERT_TRUE(NodeTree::Assemble("users/u1", leaves, rebuilt, error)) << error;
    EXPECT_EQ(rebuilt, record);
}

TEST(NodeTree, NullAndEmptyObjectsHoldNothing)
{
    for (const Json& empty : {Json(nullptr), Json::object(), Json{{"a", Json::object()}, {"b", nullptr}}})
    {
        std::vector<NodeLeaf> leaves;
        std::string error;
        EXPECT_EQ(NodeTree::Flatten(empty, "users/u1", 2, leaves, error), TreeFault::NONE);
        EXPECT_TRUE(leaves.empty()) << empty.dump();
    }
    // Starts as a number so that the null checked below must have been written by Assemble.
    Json tree = 1;
    std::string error;
    ASSERT_TRUE(NodeTree::Assemble("users/u1", {}, tree, error));
    EXPECT_TRUE(tree.is_null());
}

TEST(NodeTree, RefusesBadKeysAndKeysNestedTooDeep)
{
    std::vector<NodeLeaf> leaves;
    std::string error;
    EXPECT_EQ(NodeTree::Flatten({{"a/b", 1}}, "users/u1", 2, leaves, error), TreeFault::BAD_KEY);
    EXPECT_EQ(NodeTree::Flatten({{"", 1}}, "users/u1", 2, leaves, error), TreeFault::BAD_KEY);

    Json deep = 1;
    // Wraps the number MAX_NESTING - 2 times. Together with the base depth of 2 the leaf sits
    // exactly at the limit, and one more key goes over it.
    for (std::size_t depth = 2; depth < NodeTree::MAX_NESTING; ++depth)
        deep = Json{{"k", deep}};
    EXPECT_EQ(NodeTree::Flatten(deep, "users/u1", 2, leaves, error), TreeFault::NONE);
    EXPECT_EQ(NodeTree::Flatten(Json{{"k", deep}}, "users/u1", 2, leaves, error), TreeFault::TOO_DEEP);
}

TEST(NodeTree, NestingDepthSkipsBracketsInsideTexts)
{
    struct Case
    {
        std::string Json;
        std::size_t Depth;
    };
    // Brackets inside a quoted text do not count, nor does an escaped quote end the text. The last
    // case gives the deepest group, 3, and not the sum of 2 and 3.
    const Case cases[] = {
        {"1", 0},           {"{\"a\":[1,[2]]}", 3}, {"{\"a\":\"[[[[{{{{\"}", 1}, {"{\"a\":\"\\\"[[[\"}", 1},
        {"[[]],[[[]]]", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NodeTree::NestingDepth(c.Json), c.Depth) << c.Json;
    // The depth is taken from the raw text, so even 100000 unclosed brackets give a number without
    // being parsed.
    EXPECT_GT(NodeTree::NestingDepth(std::string(100000, '[')), NodeTree::MAX_NESTING);
}

TEST(NodeTree, ADamagedTreeIsReportedNotGuessed)
{
    Json tree;
    std::string error;
    // The three faults are a leaf whose text is not JSON, a path that is both a leaf and the
    // parent of another, and the same clash at the base path itself.
    EXPECT_FALSE(NodeTree::Assemble("users/u1", {{"users/u1/a", "not json"}}, tree, error));
    EXPECT_FALSE(NodeTree::Assemble("users/u1", {{"users/u1/a", "1"}, {"users/u1/a/b", "2"}}, tree, error));
    EXPECT_FALSE(NodeTree::Assemble("users/u1", {{"users/u1", "1"}, {"users/u1/b", "2"}}, tree, error));
}

} // namespace
