/*
 * Checks the player record's JSON form in both directions: what a record writes, and what is kept
 * when the text is damaged. Reading works on two levels. Text that is not a JSON object gives no
 * record at all, while a bad member inside an object falls back to its default with one warning
 * and leaves the other members alone.
 */
#include "game/profile/PlayerDB.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using game::PlayerDB;

class PlayerDBTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Log::SetEcho(false);
        engine::Log::ResetCounts();
    }
    void TearDown() override { engine::Log::SetEcho(true); }
};

TEST_F(PlayerDBTest, NewRecordIsWrittenInMemberOrderAndReadsBack)
{
    EXPECT_EQ(PlayerDB().ToJson(), R"({"IsTest":false,"CurrLevel":0,"CurrTextureIndex":0,"Life":0,)"
                                   R"("CurrItems":"","ItemsUnlocked":"","Gold":0})");
    PlayerDB record;
    record.IsTest = true;
    record.CurrLevel = 41;
    record.CurrTextureIndex = 2;
    record.Life = 6;
    record.CurrItems = "kept";
    record.ItemsUnlocked = "0,2";
    record.Gold = 12345;
    const std::optional<PlayerDB> read = PlayerDB::FromJson(record.ToJson(), "test");
    ASSERT_TRUE(read);
    // Comparing the two texts covers every written member at once, so a member lost or mixed up in
    // reading shows here.
    EXPECT_EQ(read->ToJson(), record.ToJson());
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::WARNING), 0u);
}

TEST_F(PlayerDBTest, DamagedMembersAreDroppedOneLineEachAndTheRestKept)
{
    struct Case
    {
        const char* Json;
        std::function<bool(const PlayerDB&)> Check;
        std::size_t Warnings;
    };
    // Gold of 5000000000 does not fit a 32-bit int and becomes 0 instead of wrapping. The case
    // with two negative numbers gives two warnings, and its unknown member gives none. A damaged
    // ship list is repaired, not dropped: "0,3,,x,7" becomes "0,3,7", with a single warning for
    // its two bad pieces.
    const Case cases[] = {
        {R"({"Gold": 300})", [](const PlayerDB& r) { return r.Gold == 300 && r.CurrLevel == 0; }, 0},
        {R"({"Gold": "lots", "CurrLevel": 12})",
         [](const PlayerDB& r) { return r.Gold == 0 && r.CurrLevel == 12; }, 1},
        {R"({"Gold": 5000000000, "Life": 3})", [](const PlayerDB& r) { return r.Gold == 0 && r.Life == 3; },
         1},
        {R"({"Life": -3, "Gold": -1, "Extra": [1]})",
         [](const PlayerDB& r) { return r.Life == 0 && r.Gold == 0; }, 2},
        {R"({"CurrLevel": 2.5, "CurrTextureIndex": 4})",
         [](const PlayerDB& r) { return r.CurrLevel == 0 && r.CurrTextureIndex == 4; }, 1},
        {R"({"IsTest": 1})", [](const PlayerDB& r) { return !r.IsTest; }, 1},
        {R"({"ItemsUnlocked": "0,3,,x,7", "Gold": 10})",
         [](const PlayerDB& r) { return r.ItemsUnlocked == "0,3,7" && r.Gold == 10; }, 1},
        {R"({"ItemsUnlocked": ",,"})", [](const PlayerDB& r) { return r.ItemsUnlocked.empty(); }, 1},
    };
    for (const Case& c : cases)
    {
        // The count is compared per case, so it has to start from zero each time.
        engine::Log::ResetCounts();
        const std::optional<PlayerDB> record = PlayerDB::FromJson(c.Json, "users/u1");
        ASSERT_TRUE(record) << c.Json;
        EXPECT_TRUE(c.Check(*record)) << c.Json << " read as " << record->ToJson();
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::WARNING), c.Warnings) << c.Json;
    }
}

TEST_F(PlayerDBTest, TextThatIsNoObjectIsNoRecord)
{
    // The empty result lets a caller tell an unreadable record from one that holds only defaults.
    // "null" and "42" are valid JSON but still no object.
    for (const char* text : {"", "{\"Gold\": 1", "null", "[]", "42"})
        EXPECT_FALSE(PlayerDB::FromJson(text, "users/u1")) << text;
}

} // namespace
