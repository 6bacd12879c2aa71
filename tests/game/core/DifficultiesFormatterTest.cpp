/*
 * Checks how a record of comma-separated texts becomes a list of difficulty parameters. One entry
 * is parsed by GetValue, a whole record by FormatDifficulties, and the record itself can come from
 * JSON through FromJson. The number of entries in Boxes decides how many difficulties there are,
 * and the other members must supply at least as many. Values out of bounds are clamped with a
 * warning, while a missing or unreadable entry refuses the record and leaves the caller's list
 * untouched. The tests count log lines per level, so the counts are reset before each measurement.
 */
#include "game/core/DifficultiesFormatter.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using game::DifficultiesDB;
using game::DifficultiesFormatter;
using game::DifficultyData;
using game::MinMaxPair;

// A record whose every member holds the same text.
DifficultiesDB _uniformRecord(const std::string& text)
{
    // Value is not among the members filled here. Tests start from such a valid record and then
    // change one member, so whatever is logged afterwards comes from that change.
    DifficultiesDB record;
    for (std::string* member :
         {&record.Boxes, &record.Map, &record.Missile_1, &record.Missile_2, &record.Missile_3, &record.Pirate,
          &record.Respawn_Missile_1, &record.Respawn_Missile_2, &record.Respawn_Missile_3,
          &record.Respawn_Pirate, &record.Respawn_Boosters, &record.Speed_Missile, &record.Speed_Pirate,
          &record.Speed_Player})
        *member = text;
    return record;
}

// The log is shared by the whole process, so the counts are cleared before each test and the echo
// is switched back on afterwards for the tests that follow.
class DifficultiesFormatterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Log::SetEcho(false);
        engine::Log::ResetCounts();
    }
    void TearDown() override { engine::Log::SetEcho(true); }
};

TEST_F(DifficultiesFormatterTest, GetValueReadsEveryEntryForm)
{
    // An entry that means nothing to play, "n/a", is a valid zero pair, while an unreadable one
    // gives no value at all. Only the first two parts of a range are read, so "12-20-x" passes. A
    // leading dash leaves the first part empty, so negative numbers cannot be written. 4294967296
    // is 2^32, too large for a 32-bit int, and is refused instead of wrapping to 0.
    const std::pair<const char*, std::optional<MinMaxPair>> cases[] = {
        {"3", MinMaxPair(3, 3)},
        {"5-8", MinMaxPair(5, 8)},
        {"n/a", MinMaxPair(0, 0)},
        {" n/a ", MinMaxPair(0, 0)},
        {"12-20-30", MinMaxPair(12, 20)},
        {"12-20-x", MinMaxPair(12, 20)},
        {" 7 ", MinMaxPair(7, 7)},
        {" 5 - 8 ", MinMaxPair(5, 8)},
        {"9-3", MinMaxPair(9, 3)},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"7a", std::nullopt},
        {"1.5", std::nullopt},
        {"5-", std::nullopt},
        {"-5", std::nullopt},
        {"4294967296", std::nullopt},
    };
    for (const auto& [entry, expected] : cases)
        EXPECT_EQ(DifficultiesFormatter::GetValue(entry), expected) << "entry '" << entry << "'";
}

TEST_F(DifficultiesFormatterTest, EachMemberFillsItsOwnParameter)
{
    // Member i holds "i,i+14": a swapped binding shows as a wrong number.
    DifficultiesDB record;
    // Pointers to members pair each text with the parameter it must fill, so one loop can write
    // and check them all. A new parameter needs a line here to be covered.
    const std::pair<std::string DifficultiesDB::*, MinMaxPair DifficultyData::*> bindings[] = {
        {&DifficultiesDB::Boxes, &DifficultyData::NumBoxToCollect},
        {&DifficultiesDB::Map, &DifficultyData::MapSize},
        {&DifficultiesDB::Missile_1, &DifficultyData::MissileLevel1},
        {&DifficultiesDB::Missile_2, &DifficultyData::MissileLevel2},
        {&DifficultiesDB::Missile_3, &DifficultyData::MissileLevel3},
        {&DifficultiesDB::Pirate, &DifficultyData::NbPiratesShips},
        {&DifficultiesDB::Respawn_Missile_1, &DifficultyData::RespawnMissiles1},
        {&DifficultiesDB::Respawn_Missile_2, &DifficultyData::RespawnMissiles2},
        {&DifficultiesDB::Respawn_Missile_3, &DifficultyData::RespawnMissiles3},
        {&DifficultiesDB::Respawn_Pirate, &DifficultyData::RespawnPirate},
        {&DifficultiesDB::Respawn_Boosters, &DifficultyData::RespawnBooster},
        {&DifficultiesDB::Speed_Missile, &DifficultyData::SpeedMissiles},
        {&DifficultiesDB::Speed_Pirate, &DifficultyData::SpeedPirateShips},
        {&DifficultiesDB::Speed_Player, &DifficultyData::SpeedPlayer},
    };
    // The step of 14 equals the number of bindings, so no number occurs twice: the first
    // difficulty gets 0 to 13, the second 14 to 27. Pirate, at index 5, gets 19 and stays under
    // its bound of 20, so clamping does not blur the result.
    for (std::size_t i = 0; i < std::size(bindings); ++i)
        record.*bindings[i].first = std::to_string(i) + "," + std::to_string(i + 14);
    // This text would fail to parse, so success below shows that the member takes no part in the
    // conversion.
    record.Value = "not read";

    std::vector<DifficultyData> datas;
    ASSERT_TRUE(DifficultiesFormatter::FormatDifficulties(record, datas));
    ASSERT_EQ(datas.size(), 2u);
    for (std::size_t i = 0; i < std::size(bindings); ++i)
    {
        const int n = static_cast<int>(i);
        EXPECT_EQ(datas[0].*bindings[i].second, MinMaxPair(n, n)) << "binding " << i;
        EXPECT_EQ(datas[1].*bindings[i].second, MinMaxPair(n + 14, n + 14)) << "binding " << i;
    }
}

TEST_F(DifficultiesFormatterTest, BoxesFixesTheCountAndReplacesTheList)
{
    DifficultiesDB record = _uniformRecord("1,2,3,4,5");
    record.Boxes = "3,5-8,n/a";
    // Seven old records against three new ones: appending would give ten, and overwriting in place
    // would leave seven.
    std::vector<DifficultyData> datas(7);
    ASSERT_TRUE(DifficultiesFormatter::FormatDifficulties(record, datas));
    ASSERT_EQ(datas.size(), 3u); // replaced, not appended; extra entries of the others ignored
    EXPECT_EQ(datas[0].NumBoxToCollect, MinMaxPair(3, 3));
    EXPECT_EQ(datas[1].NumBoxToCollect, MinMaxPair(5, 8));
    EXPECT_EQ(datas[2].NumBoxToCollect, MinMaxPair(0, 0));
    // The third of the five Map entries is used: entries are matched by position, and the fourth
    // and fifth have no difficulty to go to.
    EXPECT_EQ(datas[2].MapSize, MinMaxPair(3, 3));
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 0u);
}

TEST_F(DifficultiesFormatterTest, InvertedRangeIsKeptAndReportedOnce)
{
    // All fourteen members hold the inverted range, so the single warning stands for the record
    // and not for each member.
    DifficultiesDB record = _uniformRecord("9-3,4");
    std::vector<DifficultyData> datas;
    ASSERT_TRUE(DifficultiesFormatter::FormatDifficulties(record, datas));
    EXPECT_EQ(datas[0].MapSize, MinMaxPair(9, 3));
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::WARNING), 1u);
}

TEST_F(DifficultiesFormatterTest, ValuesBeyondAMembersBoundAreClampedWithOneLinePerMember)
{
    // Describes one member whose second entry breaks its bound, with the pair it must be cut down
    // to and the text its warning must contain.
    struct BoundCase
    {
        std::string DifficultiesDB::*Text;
        MinMaxPair DifficultyData::*Pair;
        const char* Entries; // the second difficulty's entry is out of bounds
        MinMaxPair Expected; // what the second difficulty plays
        const char* Logged;
    };
    // The two ends of a pair are clamped separately: "3-51" keeps its 3 and becomes 3 to 50, while
    // a single number is both ends, so 101 boxes become 100 to 100. 2147483647 is the largest
    // 32-bit int, so it still parses and reaches the clamp.
    const BoundCase cases[] = {
        {&DifficultiesDB::Map, &DifficultyData::MapSize, "100,2147483647", {300, 300}, "'Map' outside 0-300"},
        {&DifficultiesDB::Missile_1,
         &DifficultyData::MissileLevel1,
         "1,2147483647",
         {50, 50},
         "'Missile_1' outside 0-50"},
        {&DifficultiesDB::Missile_3,
         &DifficultyData::MissileLevel3,
         "1,3-51",
         {3, 50},
         "'Missile_3' outside 0-50"},
        {&DifficultiesDB::Pirate,
         &DifficultyData::NbPiratesShips,
         "1,100000",
         {20, 20},
         "'Pirate' outside 0-20"},
        {&DifficultiesDB::Boxes,
         &DifficultyData::NumBoxToCollect,
         "3,101",
         {100, 100},
         "'Boxes' outside 0-100"},
        {&DifficultiesDB::Respawn_Pirate,
         &DifficultyData::RespawnPirate,
         "1,600001",
         {600000, 600000},
         "'Respawn_Pirate' outside 0-600000"},
        {&DifficultiesDB::Speed_Player,
         &DifficultyData::SpeedPlayer,
         "100,100-999",
         {100, 300},
         "'Speed_Player' outside 0-300"},
    };
    for (const BoundCase& c : cases)
    {
        SCOPED_TRACE(c.Logged);
        engine::Log::ResetCounts();
        // Both entries lie within the bounds of each member, so the one warning counted below can
        // only come from the member replaced next.
        DifficultiesDB record = _uniformRecord("1,2");
        record.*c.Text = c.Entries;
        std::vector<DifficultyData> datas;
        engine::Log::SetEcho(true); // the warning is not the last line: read it from the echo
        testing::internal::CaptureStderr();
        ASSERT_TRUE(DifficultiesFormatter::FormatDifficulties(record, datas));
        const std::string printed = testing::internal::GetCapturedStderr();
        engine::Log::SetEcho(false);
        EXPECT_EQ(datas[1].*c.Pair, c.Expected);
        // Cuts out the text before the first comma, the first difficulty's entry: "1,3-51" gives
        // "1", which must come through unclamped.
        const std::string first = std::string(c.Entries).substr(0, std::string(c.Entries).find(','));
        EXPECT_EQ(datas[0].*c.Pair, DifficultiesFormatter::GetValue(first)) << "kept: within bounds";
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::WARNING), 1u);
        const std::size_t at = printed.find(c.Logged);
        ASSERT_NE(at, std::string::npos) << printed;
        // Only the rest of the matching line is kept, so the difficulty number has to stand in the
        // same message as the member's name. Difficulties are numbered from 1 there, so index 1 is
        // difficulty 2.
        const std::string line = printed.substr(at, printed.find('\n', at) - at);
        EXPECT_NE(line.find("difficulty 2 ("), std::string::npos) << line;
    }
}

TEST_F(DifficultiesFormatterTest, BoundsAtTheirLimitAreKeptAsTheyAre)
{
    // The bounds are inclusive: a value equal to the limit must neither change nor be logged.
    // Members not replaced below keep 20, which is within bounds for them all.
    DifficultiesDB record = _uniformRecord("0,20");
    record.Boxes = "0,100";
    record.Map = "0,300";
    record.Missile_1 = record.Missile_2 = record.Missile_3 = "0,50";
    record.Respawn_Boosters = "0,600000";
    std::vector<DifficultyData> datas;
    ASSERT_TRUE(DifficultiesFormatter::FormatDifficulties(record, datas));
    EXPECT_EQ(datas[1].MapSize, MinMaxPair(300, 300));
    EXPECT_EQ(datas[1].NbPiratesShips, MinMaxPair(20, 20));
    EXPECT_EQ(datas[1].MissileLevel2, MinMaxPair(50, 50));
    EXPECT_EQ(datas[1].RespawnBooster, MinMaxPair(600000, 600000));
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::WARNING), 0u);
}

TEST_F(DifficultiesFormatterTest, BadRecordKeepsThePreviousList)
{
    // Describes one way to spoil a good record, together with the part of the error line that must
    // name the culprit.
    struct FailCase
    {
        const char* Name;
        std::function<void(DifficultiesDB&)> Damage;
        const char* Logged; // part of the error line
    };
    // A comma at the end counts as one more, empty entry: "1,2," makes three difficulties, of
    // which the third is unreadable. A cleared member has 0 entries, not one empty entry.
    const FailCase cases[] = {
        {"short member", [](DifficultiesDB& r) { r.Map = "100,100"; }, "'Map' has 2 entries, 'Boxes' has 3"},
        {"missing member", [](DifficultiesDB& r) { r.Speed_Player.clear(); }, "'Speed_Player' has 0 entries"},
        {"empty Boxes", [](DifficultiesDB& r) { r.Boxes.clear(); }, "'Boxes' is empty"},
        {"trailing comma", [](DifficultiesDB& r) { r.Boxes = "1,2,"; },
         "'Boxes' entry for difficulty 3 is ''"},
        {"not a number", [](DifficultiesDB& r) { r.Pirate = "1,two,3"; },
         "'Pirate' entry for difficulty 2 is 'two'"},
        {"half a range", [](DifficultiesDB& r) { r.Respawn_Boosters = "1,2,5000-"; },
         "'Respawn_Boosters' entry for difficulty 3"},
    };
    // The old list differs from anything the records below could produce, in its length of twelve
    // and in its 42, so even a partly written result would be noticed.
    std::vector<DifficultyData> previous(12);
    previous[0].NumBoxToCollect = {42, 42};
    for (const FailCase& c : cases)
    {
        engine::Log::ResetCounts();
        // Each case damages a fresh record, so that exactly one error is due and the last log line
        // belongs to it.
        DifficultiesDB record = _uniformRecord("1,2,3");
        c.Damage(record);
        std::vector<DifficultyData> datas = previous;
        EXPECT_FALSE(DifficultiesFormatter::FormatDifficulties(record, datas)) << c.Name;
        EXPECT_EQ(datas, previous) << c.Name;
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 1u) << c.Name;
        EXPECT_NE(engine::Log::LastLine().find(c.Logged), std::string::npos)
            << c.Name << ": " << engine::Log::LastLine();
    }
}

TEST_F(DifficultiesFormatterTest, RecordFromJsonRejectsDamagedNodes)
{
    // Valid JSON is not enough: null, an array and a member that is not text are refused too, each
    // with its own message. The last case nests 30000 arrays to go far past the depth limit of 64.
    const std::pair<std::string, const char*> cases[] = {
        {"", "not valid JSON"},
        {"{\"Boxes\": \"1,2\"", "not valid JSON"},
        {"null", "is empty"},
        {"[\"1,2\"]", "not an object"},
        {"{\"Boxes\": 3}", "Member 'Boxes' is number"},
        {"{\"Boxes\": " + std::string(30000, '[') + std::string(30000, ']') + "}", "deeper than 64"},
    };
    for (const auto& [text, logged] : cases)
    {
        engine::Log::ResetCounts();
        // The nested case is more than 60000 characters long, so a failure message shows only its
        // start.
        EXPECT_FALSE(DifficultiesDB::FromJson(text)) << text.substr(0, 40);
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 1u) << text.substr(0, 40);
        EXPECT_NE(engine::Log::LastLine().find(logged), std::string::npos) << engine::Log::LastLine();
    }

    // An unknown member is skipped whatever its type, and an absent one stays empty. Such a record
    // loads, but FormatDifficulties would refuse it, since Map then has 0 entries against two in
    // Boxes.
    const std::optional<DifficultiesDB> partial = DifficultiesDB::FromJson(R"({"Boxes": "1,2", "Extra": 5})");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->Boxes, "1,2");
    EXPECT_EQ(partial->Map, "");
}

} // namespace
