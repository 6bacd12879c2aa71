/*
 * Checks that NodePath::Split returns an empty string for a path it takes and some text for one it
 * refuses.
 */
#include "server/NodePath.h"

#include <gtest/gtest.h>

namespace
{
using cloud::NodePath;

TEST(NodePath, AcceptsOnlySegmentsOfLettersDigitsUnderscoreAndDash)
{
    struct Case
    {
        std::string Path;
        bool Valid;
    };
    // In the long paths each segment is within 768, so the total decides: 768 + 1 + 768 + 1 + 510
    // = 2048 passes, 2049 fails. The NUL case gives its length, 9, because a plain literal would
    // end at users/a, which is valid.
    const Case cases[] = {
        {"users/0bfe89b0/Gold", true},
        {"Difficulties_test", true},
        {"a-b/C_d/09", true},
        {std::string(768, 'x'), true}, // the game's own limit: what it may write, the service takes
        {std::string(769, 'x'), false},
        {std::string(768, 'x') + "/" + std::string(768, 'y') + "/" + std::string(510, 'z'), true},
        {std::string(768, 'x') + "/" + std::string(768, 'y') + "/" + std::string(511, 'z'), false},
        {"", false},
        {"users//Gold", false},
        {"users/", false},
        {"/users", false},
        {"users/../admin", false},
        {"users/a.b", false},
        {"users/a b", false},
        {std::string("users/a\0b", 9), false},
        {"users/\xc3\xa9", false},
        {"users/a%2Fb", false},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> segments;
        EXPECT_EQ(NodePath::Split(c.Path, segments).empty(), c.Valid) << c.Path;
    }
}

TEST(NodePath, RefusesPathsDeeperThanTheTree)
{
    // This is already one segment, so the loop adds MAX_DEPTH - 1 more.
    std::string path = "users";
    for (std::size_t depth = 1; depth < NodePath::MAX_DEPTH; ++depth)
        path += "/a";
    std::vector<std::string> segments;
    EXPECT_EQ(NodePath::Split(path, segments), "");
    EXPECT_EQ(segments.size(), NodePath::MAX_DEPTH);
    EXPECT_NE(NodePath::Split(path + "/a", segments), "");
}

} // namespace
