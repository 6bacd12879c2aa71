// The rules of the fields only the service changes, judged without a database: what a
// direct write may do to the level, the gold, the repair kits, the ships and the test flag,
// and what the shop's purchases cost.
#include "server/EarnedFields.h"

#include <gtest/gtest.h>

namespace
{
using cloud::EarnedFields;
using cloud::EarnedValues;
using cloud::EarnedVerdict;
using cloud::NodeLeaf;

const std::string ROOT = "users/u1";

TEST(EarnedFields, DirectWritesKeepToTheRulesAndPayForWhatTheyBuy)
{
    EarnedValues rich; // a player with 5,000 gold, two kits and ship 3 bought
    rich.Gold = 5000;
    rich.Life = 2;
    rich.Ships = {0, 3};
    rich.CurrTextureIndex = 3;
    rich.CurrLevel = 7;
    const struct
    {
        const char* Case;
        std::string Path;
        std::vector<NodeLeaf> Leaves;
        EarnedValues Stored;
        bool Refused;
        std::optional<std::int64_t> Gold; // the gold the service leaves, when it takes a price
    } cases[] = {
        {"a field of no rule", ROOT + "/CurrItems", {{ROOT + "/CurrItems", "\"x\""}}, rich, false, {}},
        {"the level raised", ROOT + "/CurrLevel", {{ROOT + "/CurrLevel", "8"}}, rich, true, {}},
        {"the level written as it is", ROOT + "/CurrLevel", {{ROOT + "/CurrLevel", "7"}}, rich, false, {}},
        {"gold raised", ROOT + "/Gold", {{ROOT + "/Gold", "5001"}}, rich, true, {}},
        {"gold spent", ROOT + "/Gold", {{ROOT + "/Gold", "4000"}}, rich, false, {}},
        {"gold as a text", ROOT + "/Gold", {{ROOT + "/Gold", "\"9\""}}, rich, true, {}},
        {"gold made an object", ROOT + "/Gold/x", {{ROOT + "/Gold/x", "1"}}, rich, true, {}},
        {"a kit bought: its price taken", ROOT + "/Life", {{ROOT + "/Life", "3"}}, rich, false, 4800},
        {"three kits bought", ROOT + "/Life", {{ROOT + "/Life", "5"}}, rich, false, 4400},
        {"kits spent on a repair", ROOT + "/Life", {{ROOT + "/Life", "1"}}, rich, false, {}},
        {"kits with no gold for them", ROOT + "/Life", {{ROOT + "/Life", "3"}}, EarnedValues{}, true, {}},
        {"kits below none", ROOT + "/Life", {{ROOT + "/Life", "-1"}}, rich, true, {}},
        {"the second ship bought: 2,000",
         ROOT + "/ItemsUnlocked",
         {{ROOT + "/ItemsUnlocked", "\"0,3,5\""}},
         rich,
         false,
         3000},
        {"two ships at once: 2,000 and 4,000",
         ROOT + "/ItemsUnlocked",
         {{ROOT + "/ItemsUnlocked", "\"0,3,5,6\""}},
         rich,
         true,
         {}},
        {"a ship dropped", ROOT + "/ItemsUnlocked", {{ROOT + "/ItemsUnlocked", "\"0,5\""}}, rich, true, {}},
        {"a ship twice", ROOT + "/ItemsUnlocked", {{ROOT + "/ItemsUnlocked", "\"0,3,3\""}}, rich, true, {}},
        {"a damaged list", ROOT + "/ItemsUnlocked", {{ROOT + "/ItemsUnlocked", "\"0,,3\""}}, rich, true, {}},
        {"the list written as it is",
         ROOT + "/ItemsUnlocked",
         {{ROOT + "/ItemsUnlocked", "\"0,3\""}},
         rich,
         false,
         {}},
        {"an owned ship selected",
         ROOT + "/CurrTextureIndex",
         {{ROOT + "/CurrTextureIndex", "0"}},
         rich,
         false,
         {}},
        {"a locked ship selected",
         ROOT + "/CurrTextureIndex",
         {{ROOT + "/CurrTextureIndex", "5"}},
         rich,
         true,
         {}},
        {"made a test account", ROOT + "/IsTest", {{ROOT + "/IsTest", "true"}}, rich, true, {}},
        {"a new player's record",
         ROOT,
         {{ROOT + "/IsTest", "false"},
          {ROOT + "/CurrLevel", "0"},
          {ROOT + "/CurrTextureIndex", "0"},
          {ROOT + "/Life", "0"},
          {ROOT + "/ItemsUnlocked", "\"\""},
          {ROOT + "/Gold", "0"}},
         EarnedValues{},
         false,
         {}},
        {"a whole record buying a kit and saying its price paid",
         ROOT,
         {{ROOT + "/CurrLevel", "7"},
          {ROOT + "/Life", "3"},
          {ROOT + "/ItemsUnlocked", "\"0,3\""},
          {ROOT + "/CurrTextureIndex", "3"},
          {ROOT + "/Gold", "4800"}},
         rich,
         false,
         4800},
        {"a whole record at level 179", ROOT, {{ROOT + "/CurrLevel", "179"}}, EarnedValues{}, true, {}},
    };
    for (const auto& c : cases)
    {
        const EarnedVerdict verdict = EarnedFields::Judge(ROOT, c.Path, c.Leaves, c.Stored);
        EXPECT_EQ(!verdict.Refusal.empty(), c.Refused) << c.Case << ": " << verdict.Refusal;
        EXPECT_EQ(verdict.Gold, c.Gold) << c.Case;
    }
}

TEST(EarnedFields, TheShipsPriceFollowsTheShipsBought)
{
    const std::int64_t prices[] = {1000, 2000, 4000, 5000, 5000, 5000};
    for (std::size_t bought = 0; bought < std::size(prices); ++bought)
        EXPECT_EQ(EarnedFields::ShipPrice(bought), prices[bought]) << bought;
}

TEST(EarnedFields, AStoredRecordReadsAsANewOnesWhereItIsDamaged)
{
    const EarnedValues read = EarnedFields::FromLeaves(ROOT, {{ROOT + "/Gold", "\"lots\""},
                                                              {ROOT + "/Life", "4"},
                                                              {ROOT + "/ItemsUnlocked", "\"0,x,2\""},
                                                              {ROOT + "/IsTest", "true"}});
    EXPECT_EQ(read.Gold, 0);
    EXPECT_EQ(read.Life, 4);
    EXPECT_EQ(read.Ships, (std::vector<std::int64_t>{0, 2}));
    EXPECT_TRUE(read.IsTest);
    EXPECT_EQ(read.CurrLevel, 0);
}

} // namespace
