/*
 * Checks that bracket depth is measured on raw text and that text nested past the limit is
 * refused, leaving a document null and a record unchanged. _nestedArrays makes the deep input for
 * the counter and the parser alike.
 */
#include "engine/records/JsonNesting.h"

#include "engine/core/Log.h"
#include "engine/records/JsonDocument.h"
#include "engine/records/Record.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

std::string _nestedArrays(std::size_t depth)
{
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonNestingTest, CountsOnlyBracketsOutsideStrings)
{
    struct Case
    {
        std::string Text;
        std::size_t Depth;
    };
    // Depth is the deepest point, not the number of brackets: the sixth text opens five but is 3
    // deep. In the fifth, an escaped quote does not end its string, while after an escaped
    // backslash the next quote does.
    const Case cases[] = {
        {"42", 0},
        {R"("[[[")", 0},
        {"[]", 1},
        {R"({"a": [1, {"b": []}]})", 4},
        {R"(["\"[[[", "\\", [2]])", 2},
        {R"({"a": {}, "b": {}, "c": [[]]})", 3},
        {_nestedArrays(100000), 100000},
        {"]]]]", 0}, // not JSON: the parser refuses it, the scan only must not underflow
    };
    for (const Case& c : cases)
    {
        // Cut to 40 characters, since one text is 200000 long.
        SCOPED_TRACE(c.Text.substr(0, 40));
        EXPECT_EQ(engine::JsonNesting::Depth(c.Text), c.Depth);
    }
}

class JsonDocumentNestingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Log::SetEcho(false);
        engine::Log::ResetCounts();
    }
    void TearDown() override { engine::Log::SetEcho(true); }
};

TEST_F(JsonDocumentNestingTest, RefusesTextNestedPastTheLimitAndBuildsNothing)
{
    // The first depth is the smallest one refused; the others would strain a parser that recurses
    // once per level.
    for (const std::size_t depth :
         {engine::JsonNesting::MAX_DEPTH + 1, std::size_t{30000}, std::size_t{100000}})
    {
        SCOPED_TRACE(depth);
        engine::JsonDocument document;
        EXPECT_FALSE(document.Parse(_nestedArrays(depth)));
        EXPECT_EQ(document.Error(), engine::JsonNesting::TooDeepReason());
        EXPECT_EQ(document.Dump(engine::JsonLayout::COMPACT), "null");
    }
}

TEST_F(JsonDocumentNestingTest, TakesTextAtTheLimitAndWritesItBack)
{
    const std::string text = _nestedArrays(engine::JsonNesting::MAX_DEPTH);
    engine::JsonDocument document;
    ASSERT_TRUE(document.Parse(text));
    EXPECT_TRUE(document.Error().empty());
    EXPECT_EQ(document.Dump(engine::JsonLayout::COMPACT), text);
}

struct Crate
{
    int Count = 3;

    static constexpr auto Fields() { return std::tuple{engine::Field{"Count", &Crate::Count}}; }
};

TEST_F(JsonDocumentNestingTest, RecordFromDeepTextIsRefusedWithOneLine)
{
    Crate crate;
    // Count comes first and is valid by itself, so its staying at 3 shows that no member is taken
    // from refused text.
    const std::string text = R"({"Count": 9, "Junk": )" + _nestedArrays(30000) + "}";
    EXPECT_FALSE(engine::ReadRecord(text, crate, "crate.json"));
    EXPECT_EQ(crate.Count, 3);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::WARNING), 1u);
    const std::string line = engine::Log::LastLine();
    EXPECT_NE(line.find("crate.json"), std::string::npos) << line;
    EXPECT_NE(line.find("deeper than 64"), std::string::npos) << line;
}

} // namespace
