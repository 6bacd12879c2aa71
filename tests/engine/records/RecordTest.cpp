/*
 * Checks that records are filled from JSON and written back through the name and member pairs that
 * Fields lists. Reading is tolerant per member: a missing or refused one keeps its default, a
 * refused one also costs a warning, and the call still succeeds. Text that is no JSON object fails
 * as a whole. Several tests compare entire Ship values, so a stray change in another member shows
 * up too.
 */
#include "engine/records/Record.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace
{

struct Cargo
{
    int Count = 1;
    std::string Label = "none";

    static constexpr auto Fields()
    {
        return std::tuple{engine::Field{"Count", &Cargo::Count}, engine::Field{"Label", &Cargo::Label}};
    }
    bool operator==(const Cargo&) const = default;
};

struct Ship
{
    int Gold = 5;
    std::int64_t Score = 7;
    float Speed = 1.5f;
    double Ratio = 0.25;
    bool Unlocked = true;
    std::string Name = "hauler";
    std::vector<int> Levels{1, 2};
    std::vector<std::string> Tags{"a"};
    Cargo Hold;
    std::vector<Cargo> Crates;

    // WriteRecord emits the keys in this order, and the write test lists the same ten names, so a
    // change here must be made there as well.
    static constexpr auto Fields()
    {
        return std::tuple{engine::Field{"Gold", &Ship::Gold},         engine::Field{"Score", &Ship::Score},
                          engine::Field{"Speed", &Ship::Speed},       engine::Field{"Ratio", &Ship::Ratio},
                          engine::Field{"Unlocked", &Ship::Unlocked}, engine::Field{"Name", &Ship::Name},
                          engine::Field{"Levels", &Ship::Levels},     engine::Field{"Tags", &Ship::Tags},
                          engine::Field{"Hold", &Ship::Hold},         engine::Field{"Crates", &Ship::Crates}};
    }
    // Compares every member, floats exactly, so the round trip below has to restore each value to
    // the last bit.
    bool operator==(const Ship&) const = default;
};

class RecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Log::SetEcho(false);
        engine::Log::ResetCounts();
    }
    // TearDown runs even after a failed ASSERT, so the echo does not stay off for later tests in
    // the process.
    void TearDown() override { engine::Log::SetEcho(true); }

    static std::size_t Warnings() { return engine::Log::Count(engine::LogLevel::WARNING); }
};

TEST_F(RecordTest, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored)
{
    Ship ship;
    ASSERT_TRUE(engine::ReadRecord(R"({"Gold": 9, "Fuel": {"Left": 3}, "Hold": {"Label": "tea"}})", ship,
                                   "ship.json"));

    Ship expected;
    expected.Gold = 9;
    expected.Hold.Label = "tea";
    EXPECT_EQ(ship, expected);
    EXPECT_EQ(Warnings(), 0u);
}

TEST_F(RecordTest, ReadsEveryMemberType)
{
    Ship ship;
    // Each value differs from its default, so a member skipped in silence would be caught. Score
    // does not fit in 32 bits, and the empty list must clear the default {1, 2}.
    ASSERT_TRUE(engine::ReadRecord(R"({"Gold": -3, "Score": 9000000000, "Speed": 2.25, "Ratio": 1e-9,
        "Unlocked": false, "Name": "Ünïcode", "Levels": [], "Tags": ["x", "y"], "Hold": {"Count": 4},
        "Crates": [{"Count": 2}, {"Label": "fish"}]})",
                                   ship, "ship.json"));
    EXPECT_EQ(ship.Gold, -3);
    EXPECT_EQ(ship.Score, 9000000000);
    EXPECT_EQ(ship.Speed, 2.25f);
    EXPECT_EQ(ship.Ratio, 1e-9);
    EXPECT_FALSE(ship.Unlocked);
    EXPECT_EQ(ship.Name, "Ünïcode");
    EXPECT_TRUE(ship.Levels.empty());
    EXPECT_EQ(ship.Tags, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(ship.Hold, (Cargo{4, "none"}));
    // Each list element starts from Cargo's own defaults, not from its neighbour: the second crate
    // has no Count and gets 1, not 2.
    EXPECT_EQ(ship.Crates, (std::vector<Cargo>{{2, "none"}, {1, "fish"}}));
    EXPECT_EQ(Warnings(), 0u);
}

TEST_F(RecordTest, IntegerLimitsAreAccepted)
{
    Ship ship;
    ASSERT_TRUE(
        engine::ReadRecord(R"({"Gold": 2147483647, "Score": -9223372036854775808})", ship, "ship.json"));
    EXPECT_EQ(ship.Gold, std::numeric_limits<int>::max());
    EXPECT_EQ(ship.Score, std::numeric_limits<std::int64_t>::min());
    ASSERT_TRUE(
        engine::ReadRecord(R"({"Gold": -2147483648, "Score": 9223372036854775807})", ship, "ship.json"));
    EXPECT_EQ(ship.Gold, std::numeric_limits<int>::min());
    EXPECT_EQ(ship.Score, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Warnings(), 0u);
}

// Each document carries one bad member next to a good "Name": the bad member is logged
// once by its path and keeps its default, the good one is still read.
TEST_F(RecordTest, RefusedMemberIsLoggedOnceAndKeepsItsDefault)
{
    struct Case
    {
        const char* Member;
        const char* Path;
    };
    // A value of another JSON type is not converted: 3.0 is refused for an int though it is whole,
    // and 1 for a bool. Numbers out of range must not wrap or saturate: 2147483648 is one above
    // the int maximum, and 1e300 fits a double but not a float. A list holding an element of the
    // wrong type is refused whole, so Crates with a 7 in it stays empty.
    const Case cases[] = {
        {R"("Gold": "12")", "Gold"},
        {R"("Gold": 3.0)", "Gold"},
        {R"("Gold": 2147483648)", "Gold"},
        {R"("Gold": -2147483649)", "Gold"},
        {R"("Gold": null)", "Gold"},
        {R"("Score": 9223372036854775808)", "Score"},
        {R"("Score": 1.5)", "Score"},
        {R"("Speed": 1e300)", "Speed"},
        {R"("Speed": "fast")", "Speed"},
        {R"("Ratio": true)", "Ratio"},
        {R"("Unlocked": 1)", "Unlocked"},
        {R"("Levels": [1, "2"])", "Levels"},
        {R"("Levels": 1)", "Levels"},
        {R"("Tags": "a")", "Tags"},
        {R"("Hold": 3)", "Hold"},
        {R"("Hold": {"Count": "x", "Label": "tea"})", "Hold.Count"},
        {R"("Crates": [{"Count": 2}, 7])", "Crates"},
        {R"("Crates": [{"Count": 2}, {"Count": 99999999999}])", "Crates[1].Count"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Member);
        engine::Log::ResetCounts();
        Ship ship;
        const std::string text = std::string("{") + c.Member + R"(, "Name": "tug"})";
        // Starts at -1 so that a count left unset cannot pass for a real one.
        int refused = -1;
        ASSERT_TRUE(engine::ReadRecord(text, ship, "ship.json", &refused));

        EXPECT_EQ(refused, 1);
        EXPECT_EQ(Warnings(), 1u);
        const std::string line = engine::Log::LastLine();
        EXPECT_NE(line.find("ship.json"), std::string::npos) << line;
        EXPECT_NE(line.find(std::string("'") + c.Path + "'"), std::string::npos) << line;

        Ship expected;
        expected.Name = "tug";
        // A refusal is as narrow as its path: in a nested record only the bad member falls back.
        // Label is still read, and the list keeps both crates, the second with the default Count
        // of 1.
        if (std::string(c.Path) == "Hold.Count")
            expected.Hold.Label = "tea";
        if (std::string(c.Path) == "Crates[1].Count")
            expected.Crates = {{2, "none"}, {1, "none"}};
        EXPECT_EQ(ship, expected);
    }
}

TEST_F(RecordTest, NonFiniteNumbersAreRefused)
{
    // JSON text cannot express infinity or NaN, so the values are placed in a JSON object directly
    // and read through the overload that takes one.
    nlohmann::ordered_json json = {{"Speed", std::numeric_limits<double>::infinity()},
                                   {"Ratio", std::numeric_limits<double>::quiet_NaN()}};
    Ship ship;
    ASSERT_TRUE(engine::ReadRecord(json, ship, "tuning"));
    EXPECT_EQ(ship.Speed, 1.5f);
    EXPECT_EQ(ship.Ratio, 0.25);
    EXPECT_EQ(Warnings(), 2u);
}

TEST_F(RecordTest, TextThatIsNoObjectLeavesTheRecordUntouched)
{
    // The first three texts do not parse; the rest do, but to something other than an object.
    for (const char* text : {"", "{", R"({"Gold": 1,})", "[1, 2]", "42", "null", R"("Gold")"})
    {
        SCOPED_TRACE(text);
        engine::Log::ResetCounts();
        Ship ship;
        // 77 is neither the default 5 nor the 1 in the third text, so both a reset and a
        // half-finished read would show.
        ship.Gold = 77;
        EXPECT_FALSE(engine::ReadRecord(text, ship, "ship.json"));
        EXPECT_EQ(ship.Gold, 77);
        EXPECT_EQ(Warnings(), 1u);
        EXPECT_NE(engine::Log::LastLine().find("ship.json"), std::string::npos);
    }
}

TEST_F(RecordTest, WritesInDeclarationOrderAndReadsBack)
{
    Ship ship;
    ship.Gold = 120;
    ship.Score = -9000000000;
    ship.Speed = 0.1f;
    ship.Ratio = 1.0 / 3.0;
    ship.Unlocked = false;
    ship.Name = "Zephyr \"7\"";
    ship.Levels = {3, 1, 2};
    // Written as an empty list, this has to replace the default tag when read back.
    ship.Tags = {};
    ship.Hold = {2, "ore"};
    ship.Crates = {{1, "b"}, {2, "a"}};

    const std::string text = engine::WriteRecord(ship);
    // The opening brace takes position 0, so even the first key must lie beyond it.
    std::size_t previous = 0;
    for (const char* name : {"\"Gold\"", "\"Score\"", "\"Speed\"", "\"Ratio\"", "\"Unlocked\"", "\"Name\"",
                             "\"Levels\"", "\"Tags\"", "\"Hold\"", "\"Crates\""})
    {
        const std::size_t at = text.find(name);
        ASSERT_NE(at, std::string::npos) << name;
        EXPECT_GT(at, previous) << name << " out of order in " << text;
        previous = at;
    }
    // Widened to double, 0.1f would print as 0.10000000149011612; the writer has to use the
    // shortest text that gives back the float.
    EXPECT_NE(text.find("\"Speed\": 0.1,"), std::string::npos) << text;
    EXPECT_LT(text.find("\"Count\""), text.find("\"Label\""));

    Ship back;
    ASSERT_TRUE(engine::ReadRecord(text, back, "round trip"));
    EXPECT_EQ(back, ship);
    EXPECT_EQ(engine::WriteRecord(back, engine::JsonLayout::COMPACT),
              engine::WriteRecord(ship, engine::JsonLayout::COMPACT));
    EXPECT_EQ(Warnings(), 0u);
}

TEST_F(RecordTest, InvalidUtf8IsWrittenWithoutThrowing)
{
    Ship ship;
    // The byte 0xFF cannot occur in UTF-8, and the JSON library's dump throws on it by default.
    // The writer puts U+FFFD in its place, the bytes EF BF BD expected below.
    ship.Name = "bad \xff byte";
    std::string text;
    ASSERT_NO_THROW(text = engine::WriteRecord(ship, engine::JsonLayout::COMPACT));
    EXPECT_NE(text.find("\"Name\":\"bad \xEF\xBF\xBD byte\""), std::string::npos) << text;
}

} // namespace
