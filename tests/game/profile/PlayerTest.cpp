/*
 * Checks how a player's profile reacts to purchases, rewards and repairs, and which prices apply.
 * Two recorders turn store writes and value signals into lines of text, so a test compares whole
 * ordered lists and fails on an extra, missing or misplaced call. Table cases each start from a
 * fresh player, so no case depends on the one before it. Fields, writes and signals are checked
 * separately because an event may change a field and write it without signalling, or signal
 * without writing.
 */
#include "game/profile/Player.h"

#include "game/profile/PlayerDB.h"
#include "game/profile/PlayerStore.h"
#include "game/profile/RandomShipPriceHelper.h"
#include "game/profile/RepairCostHelper.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace
{

using game::Player;
using game::PlayerValueEnum;

// Records every field write as "Name=value", and each claim, in order.
class RecordingStore : public game::PlayerStore
{
public:
    // Numbers are recorded bare and strings in quotes, so an expected line also tells which
    // overload was called.
    void UpdatePlayerValue(const std::string& paramName, int value) override
    {
        Writes.push_back(paramName + "=" + std::to_string(value));
    }
    void UpdatePlayerValue(const std::string& paramName, const std::string& value) override
    {
        Writes.push_back(paramName + "=\"" + value + "\"");
    }
    // The claim goes into the same list as the field writes, so its place after the gold write is
    // checked too.
    void ClaimShopVideoGold() override { Writes.push_back("shop video claimed"); }
    std::vector<std::string> Writes;
};

// Records every SignalOnValueUpdated as "TYPE new old".
struct SignalLog
{
    // The handler captures this, so the log has to stay at the address where it was built for as
    // long as it is connected.
    explicit SignalLog(Player& player)
    {
        Subscriptions.Add(
            player.SignalOnValueUpdated.Connect([this](PlayerValueEnum type, float now, float before) {
                // The kind is recorded as its number; in the cases below 0 is NONE, 1 is LIFE, 2
                // is GOLD and 3 is NUM_DAILY_GIFT. The float values are cut to whole numbers.
                Lines.push_back(std::to_string(static_cast<int>(type)) + " " +
                                std::to_string(static_cast<int>(now)) + " " +
                                std::to_string(static_cast<int>(before)));
            }));
    }
    std::vector<std::string> Lines;
    engine::Connections Subscriptions; // what the test listens to
};

TEST(Player, UnlockedShipsAndTheNextRandomPrice)
{
    struct Case
    {
        const char* ItemsUnlocked;
        std::vector<int> Ships;
        int Price;
    };
    // The price follows the number of ships owned beyond skin 0: "0,4,2" has two, so the next
    // costs 4000, and from three on it stays at 5000. Ships keep the order of the string. When no
    // piece is usable, as with "" or "x", the player still owns skin 0. Skipped pieces do not
    // count towards the price: the damaged row leaves 3 and 5, hence 4000.
    const Case cases[] = {
        {"", {0}, 1000},
        {"0,4", {0, 4}, 2000},
        {"0,4,2", {0, 4, 2}, 4000},
        {"0,1,2,3", {0, 1, 2, 3}, 5000},
        {"0,1,2,3,4,5,6", {0, 1, 2, 3, 4, 5, 6}, 5000},
        {"0,,3,x,-1,5", {0, 3, 5}, 4000}, // damaged pieces are skipped
        {"x", {0}, 1000},
    };
    for (const Case& c : cases)
    {
        Player player;
        player.ItemsUnlocked = c.ItemsUnlocked;
        EXPECT_EQ(player.GetAllUnlockedShips(), c.Ships) << "'" << c.ItemsUnlocked << "'";
        EXPECT_EQ(player.RandomShipPrice(), c.Price) << "'" << c.ItemsUnlocked << "'";
    }
}

TEST(Player, AddShipUnlockedWritesSkinZeroFirst)
{
    Player player;
    // Only ship 4 is added, yet the list starts with skin 0, which a new player owns without its
    // being written down.
    player.AddShipUnlocked(4);
    EXPECT_EQ(player.ItemsUnlocked, "0,4");
    player.AddShipUnlocked(2);
    EXPECT_EQ(player.ItemsUnlocked, "0,4,2");
    EXPECT_EQ(player.RandomShipPrice(), 4000);
}

TEST(Player, CurrencyChangesAreSignalled)
{
    struct Case
    {
        const char* Name;
        std::function<void(Player&)> Change;
        int Gold, Life;     // afterwards, starting from 1000 gold and 2 lives
        const char* Signal; // "TYPE new old"
    };
    // Each change raises exactly one signal. Daily gifts touch neither gold nor lives and report
    // -1 for both values, while setting NONE reports the given value with -1 as the old one.
    const Case cases[] = {
        {"spend all gold", [](Player& p) { p.AddValue(PlayerValueEnum::GOLD, -1000); }, 0, 2, "2 0 1000"},
        {"add lives", [](Player& p) { p.AddValue(PlayerValueEnum::LIFE, 3); }, 1000, 5, "1 5 2"},
        {"add daily gifts", [](Player& p) { p.AddValue(PlayerValueEnum::NUM_DAILY_GIFT, 5); }, 1000, 2,
         "3 -1 -1"},
        {"set lives", [](Player& p) { p.SetValue(PlayerValueEnum::LIFE, 7); }, 1000, 7, "1 7 2"},
        {"set nothing", [](Player& p) { p.SetValue(PlayerValueEnum::NONE, 3); }, 1000, 2, "0 3 -1"},
    };
    for (const Case& c : cases)
    {
        Player player;
        player.Gold = 1000;
        player.Life = 2;
        SignalLog log(player);
        c.Change(player);
        EXPECT_EQ(player.Gold, c.Gold) << c.Name;
        EXPECT_EQ(player.Life, c.Life) << c.Name;
        EXPECT_EQ(log.Lines, std::vector<std::string>{c.Signal}) << c.Name;
    }
    Player player;
    player.Gold = 9;
    player.Life = 4;
    EXPECT_EQ(player.GetValue(PlayerValueEnum::GOLD), 9);
    EXPECT_EQ(player.GetValue(PlayerValueEnum::LIFE), 4);
    // The earlier case added five daily gifts, but this kind has no stored amount behind it here
    // and reads as 0.
    EXPECT_EQ(player.GetValue(PlayerValueEnum::NUM_DAILY_GIFT), 0);
}

TEST(Player, EconomyEventsChangeAndWriteTheirFields)
{
    struct Case
    {
        const char* Name;
        // The lambdas use the comma operator: the event runs first, then the last expression gives
        // the result, often a check of a field that the table has no column for.
        std::function<bool(Player&, RecordingStore&)> Event; // false when the event was refused
        bool Done;
        std::vector<std::string> Writes;
        std::vector<std::string> Signals;
        int Gold, Life; // afterwards, starting from 1000 gold, 2 lives, level 3, skins "0,1"
    };
    // Buying a ship takes two steps. PayRandomShip gets no store: it only deducts and signals,
    // 2500 - 2000 = 500. UnlockShip then writes the ship list, the selected ship and the gold, so
    // the payment reaches the store together with the ship. Winning gold pays 100, or 300 with the
    // video, and is written without a signal, whereas shop video gold does both. Repair costs 1
    // life after no earlier tries and 3 after one, so 2 lives are refused with nothing changed and
    // 3 lives leave 0.
    const Case cases[] = {
        {"win a level",
         [](Player& p, RecordingStore& s) { return p.WinLevel(s), p.CurrLevel == 4; },
         true,
         {"CurrLevel=4"},
         {},
         1000,
         2},
        {"win gold",
         [](Player& p, RecordingStore& s) { return p.PayWinGold(false, s), true; },
         true,
         {"Gold=1100"},
         {},
         1100,
         2},
        {"win gold with the video",
         [](Player& p, RecordingStore& s) { return p.PayWinGold(true, s), true; },
         true,
         {"Gold=1300"},
         {},
         1300,
         2},
        {"shop video",
         [](Player& p, RecordingStore& s) { return p.PayShopVideoGold(s), true; },
         true,
         {"Gold=1100", "shop video claimed"},
         {"2 1100 1000"},
         1100,
         2},
        {"pay the second ship (2000)",
         [](Player& p, RecordingStore&) { return p.Gold = 2500, p.PayRandomShip(); },
         true,
         {},
         {"2 500 2500"},
         500,
         2},
        {"unlock the drawn ship",
         [](Player& p, RecordingStore& s) { return p.UnlockShip(5, s), p.CurrTextureIndex == 5; },
         true,
         {"ItemsUnlocked=\"0,1,5\"", "CurrTextureIndex=5", "Gold=1000"},
         {},
         1000,
         2},
        {"select a ship",
         [](Player& p, RecordingStore& s) { return p.SelectShip(1, s), p.CurrTextureIndex == 1; },
         true,
         {"CurrTextureIndex=1"},
         {},
         1000,
         2},
        {"repair after one try",
         [](Player& p, RecordingStore& s) { return p.Repair(0, s); },
         true,
         {"Life=1"},
         {"1 1 2"},
         1000,
         1},
        {"repair with the lives exactly the price",
         [](Player& p, RecordingStore& s) { return p.Life = 3, p.Repair(1, s); },
         true,
         {"Life=0"},
         {"1 0 3"},
         1000,
         0},
        {"repair too dear",
         [](Player& p, RecordingStore& s) { return p.Repair(1, s); },
         false,
         {},
         {},
         1000,
         2},
        {"jump to a level",
         [](Player& p, RecordingStore& s) { return p.SetLevel(99, s), p.CurrLevel == 99; },
         true,
         {"CurrLevel=99"},
         {},
         1000,
         2},
    };
    for (const Case& c : cases)
    {
        Player player;
        player.Gold = 1000;
        player.Life = 2;
        player.CurrLevel = 3;
        player.ItemsUnlocked = "0,1";
        RecordingStore store;
        // Assigning a field directly raises no signal, so neither this setup nor the assignments
        // inside the events add lines to the log.
        SignalLog log(player);
        // The event has to run before the lists below are compared, since it fills them.
        EXPECT_EQ(c.Event(player, store), c.Done) << c.Name;
        EXPECT_EQ(store.Writes, c.Writes) << c.Name;
        EXPECT_EQ(log.Lines, c.Signals) << c.Name;
        EXPECT_EQ(player.Gold, c.Gold) << c.Name;
        EXPECT_EQ(player.Life, c.Life) << c.Name;
    }
}

TEST(Player, RandomShipNeedsTheWholePrice)
{
    Player player;
    // One short of the 1000 that the first random ship costs; a refusal must leave the gold
    // untouched and stay silent.
    player.Gold = 999;
    SignalLog log(player);
    EXPECT_FALSE(player.PayRandomShip());
    EXPECT_EQ(player.Gold, 999);
    EXPECT_TRUE(log.Lines.empty());
}

TEST(Player, UpdateFromCopiesTheRecordWithoutSignal)
{
    // The numbers differ from one another, so a copy that mixed up two fields would show.
    game::PlayerDB record;
    record.IsTest = true;
    record.CurrLevel = 12;
    record.CurrTextureIndex = 3;
    record.Life = 4;
    record.ItemsUnlocked = "0,3";
    record.Gold = 2500;
    Player player;
    SignalLog log(player);
    player.UpdateFrom(record);
    EXPECT_TRUE(player.IsTest);
    EXPECT_EQ(player.CurrLevel, 12);
    EXPECT_EQ(player.CurrTextureIndex, 3);
    EXPECT_EQ(player.Life, 4);
    EXPECT_EQ(player.ItemsUnlocked, "0,3");
    EXPECT_EQ(player.Gold, 2500);
    EXPECT_TRUE(log.Lines.empty());
}

TEST(PriceHelpers, RepairAndRandomShipPrices)
{
    // The price rises by two lives per try, 1, 3, 5, and then stays at 5. INT_MAX makes sure that
    // a huge count still gives the top price instead of overflowing on the way.
    const int repair[][2] = {{0, 1}, {1, 3}, {2, 5}, {3, 5}, {10, 5}, {INT_MAX, 5}};
    for (const auto& [tries, lives] : repair)
        EXPECT_EQ(game::RepairCostHelper::GetPrice(tries), lives) << tries << " tries";
    // The price doubles from 1000 to 4000 and then stops at 5000, however many ships were bought.
    const int ships[][2] = {{0, 1000}, {1, 2000}, {2, 4000}, {3, 5000}, {4, 5000}, {100, 5000}};
    for (const auto& [bought, gold] : ships)
        EXPECT_EQ(game::RandomShipPriceHelper::GetPrice(bought), gold) << bought << " bought";
}

} // namespace
