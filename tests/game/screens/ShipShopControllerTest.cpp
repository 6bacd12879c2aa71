// The ship shop on the home screen: the random unlock's price rising from 1000 to 5000,
// the draw and what it stores, every skin owned, the gold-for-video button and repair kits
// bought for gold.
#include "ShippedScreensFixture.h"

#include "game/core/GameState.h"
#include "game/profile/GameConstants.h"
#include "game/screens/ShipShopObject.h"
#include "game/screens/TimedButtonContainer.h"

#include "engine/core/Transform.h"
#include "engine/ui/UiImage.h"

#include "game/text/StringFormatUtil.h"
#include <algorithm>

namespace
{

using game::Player;

// Drives the shop through its own buttons on the shipped home screen, with the player's gold and
// lives set directly. Player is shared state that the shop reads as frames run, so tests that
// change gold usually run one frame before they look at a button or press it. Purchases are then
// checked twice: on the player, and in the recorded store writes, whose order counts. A random
// draw takes many frames: the price goes at the press, while the ship and the writes come when the
// draw lands.
class ShipShopControllerTest : public game::test::ShippedScreensFixture
{
protected:
    void SetUp() override
    {
        // Price labels are compared as exact text, such as "1,000", so the culture that decides
        // the separator is fixed first.
        game::StringFormatUtil::SetCulture(game::GameSession::Current(), "en_US");
        OpenHome();
        Home()->ManageShipShop();
        Frames(30);
        ASSERT_TRUE(Shop().IsShowed());
    }
    // Presses the random button and lets the draw run to its end.
    void Draw()
    {
        // Needs enough gold and an enabled button beforehand, otherwise the first assertion fails.
        // The 400 frame limit makes a draw that never lands fail the test instead of hanging it.
        PressButton(*Shop().BtnRandom);
        ASSERT_TRUE(Shop().IsPlayingRandom());
        ASSERT_TRUE(RunUntil([this] { return !Shop().IsPlayingRandom(); }, 400));
    }
};

TEST_F(ShipShopControllerTest, EachRandomUnlockCostsMoreUpTo5000)
{
    Player& player = Player::Instance();
    // Seven draws cost 1000 + 2000 + 4000 + 4 x 5000 = 27000, so the 30000 gold set below covers
    // them all and 3000 is left at the end.
    const int prices[] = {1000, 2000, 4000, 5000, 5000, 5000, 5000};
    player.Gold = 30000;
    Frames(1); // the shop sees the gold
    int gold = player.Gold;
    for (std::size_t draw = 0; draw < std::size(prices); ++draw)
    {
        SCOPED_TRACE("draw " + std::to_string(draw));
        EXPECT_EQ(Shop().TxtRandomPrice->Text,
                  game::StringFormatUtil::FormatInteger(game::GameSession::Current(), prices[draw], 0) +
                      "<sprite index=2>");
        // Cleared for each draw, so that the comparison below sees the writes of this draw alone.
        store.Writes.clear();
        PressButton(*Shop().BtnRandom);
        EXPECT_EQ(player.Gold, gold - prices[draw]) << "the price is taken when the draw starts";
        EXPECT_TRUE(store.Writes.empty()) << "nothing is stored before the draw lands";
        ASSERT_TRUE(RunUntil([this] { return !Shop().IsPlayingRandom(); }, 400));
        gold -= prices[draw];

        // The skin drawn is owned, flown and stored, with the gold.
        const std::vector<int> owned = player.GetAllUnlockedShips();
        // The player starts with one ship, so draw 0 leaves two owned and draw 6 leaves eight. The
        // checks that follow count on the newest ship being last in the list.
        ASSERT_EQ(owned.size(), draw + 2);
        EXPECT_EQ(player.CurrTextureIndex, owned.back());
        EXPECT_TRUE(Shop().AllShipObjects[static_cast<std::size_t>(owned.back())]->IsUnlocked());
        // The whole list is compared: the ship must be stored before the gold, each exactly once,
        // with nothing else written.
        const std::vector<std::pair<std::string, std::string>> expected = {
            {"ItemsUnlocked", player.ItemsUnlocked},
            {"CurrTextureIndex", std::to_string(owned.back())},
            {"Gold", std::to_string(gold)}};
        EXPECT_EQ(store.Writes, expected);
    }

    // Every skin is owned: the button says so, takes no press and no gold.
    EXPECT_TRUE(Shop().IsEverythingUnlocked());
    EXPECT_FALSE(Shop().BtnRandom->Interactable);
    EXPECT_EQ(Shop().TxtRandom->Text, "ALL SHIPS OWNED");
    // Calling the handler directly goes around the disabled button, so the controller itself has
    // to refuse the draw. The press after it covers the button's own refusal.
    Shop()._onPlayRandom();
    PressButton(*Shop().BtnRandom);
    EXPECT_FALSE(Shop().IsPlayingRandom());
    EXPECT_EQ(player.Gold, gold);
}

TEST_F(ShipShopControllerTest, TheExactPriceBuysADrawThatCannotBeInterrupted)
{
    Player& player = Player::Instance();
    player.Gold = 999;
    PressButton(*Shop().BtnRandom);
    EXPECT_FALSE(Shop().IsPlayingRandom()) << "short of the price: nothing happens";
    EXPECT_EQ(player.Gold, 999);

    player.Gold = 1000;
    // Lets the button follow the new gold before it is pressed.
    Frames(1);
    PressButton(*Shop().BtnRandom);
    EXPECT_TRUE(Shop().IsPlayingRandom());
    EXPECT_EQ(player.Gold, 0);
    // Hide, a second press and Play are all tried while the draw runs. The 20 frames give a
    // wrongly accepted Hide time to take effect before the shop is checked.
    Shop().Hide();
    PressButton(*Shop().BtnRandom);
    Frames(20);
    EXPECT_TRUE(Shop().IsShowed()) << "the shop stays open during the draw";
    Home()->Play();
    EXPECT_FALSE(Home()->IsHiding()) << "no level starts from under the shop";
    ASSERT_TRUE(RunUntil([this] { return !Shop().IsPlayingRandom(); }, 400));
    // The starting ship and the one drawn: the second press added nothing.
    EXPECT_EQ(player.GetAllUnlockedShips().size(), 2u) << "one draw, one ship";
}

TEST_F(ShipShopControllerTest, ShortOfThePriceTheRandomButtonShowsDisabled)
{
    // Gold as it comes and goes while the shop is open: the button follows it.
    struct Case
    {
        int Gold;
        bool Enabled;
    };
    // The order matters: gold rises past the price and then falls to 10, so the last case shows
    // that an enabled button is disabled again.
    for (const Case& c :
         {Case{0, false}, Case{999, false}, Case{1000, true}, Case{5000, true}, Case{10, false}})
    {
        Player::Instance().Gold = c.Gold;
        Frames(1);
        SCOPED_TRACE(std::to_string(c.Gold) + " gold");
        EXPECT_EQ(Shop().BtnRandom->Interactable, c.Enabled);
        EXPECT_EQ(Shop().BtnRandom->CurrentTint(),
                  c.Enabled ? glm::vec4(1.0f) : Shop().BtnRandom->DisabledTint);
        EXPECT_EQ(Shop().TxtRandomPrice->Text, "1,000<sprite index=2>") << "the price stays to be read";
    }
}

TEST_F(ShipShopControllerTest, AnOwnedTileSelectsItsSkinAndClosesTheShop)
{
    // Ownership is a comma separated list of ship indices: 0 and 3 are owned, 2 is not. It is
    // changed while the shop is open, so the shop is closed and opened again before a tile is
    // pressed.
    Player::Instance().ItemsUnlocked = "0,3";
    Shop().Hide();
    ASSERT_TRUE(RunUntil([this] { return !Shop().IsShowed(); }));
    Home()->ManageShipShop();
    Frames(30);
    PressButton(*Shop().AllShipObjects[2]->Btn);
    EXPECT_EQ(Player::Instance().CurrTextureIndex, 0) << "a locked tile takes no tap";
    PressButton(*Shop().AllShipObjects[3]->Btn);
    EXPECT_EQ(Player::Instance().CurrTextureIndex, 3);
    EXPECT_EQ(store.Writes.back(), (std::pair<std::string, std::string>{"CurrTextureIndex", "3"}));
    EXPECT_TRUE(RunUntil([this] { return !Shop().IsShowed(); }));
}

TEST_F(ShipShopControllerTest, AWatchedVideoPaysOnceAndAFailedOnePaysNothing)
{
    Player& player = Player::Instance();
    player.Gold = 50;
    PressButton(*Shop().BtnAds);
    PressButton(*Shop().BtnAds); // a second press while it plays
    EXPECT_EQ(video->Shows, 1) << "one video at a time";
    video->Answer(platform::ShowResult::FINISHED);
    // 50 gold plus 100 for the one finished video. The second press started no video and so adds
    // nothing.
    EXPECT_EQ(player.Gold, 150);
    EXPECT_EQ(Writes("Gold"), 1);

    for (platform::ShowResult result : {platform::ShowResult::SKIPPED, platform::ShowResult::FAILED})
    {
        PressButton(*Shop().BtnAds);
        video->Answer(result);
        EXPECT_EQ(player.Gold, 150);
        EXPECT_FALSE(Shop().IsWaitingForVideo()) << "the button works again";
    }
    // One finished, one skipped and one failed video. Reaching three also proves that the button
    // started a new video after each earlier result.
    EXPECT_EQ(video->Shows, 3);

    // A video watched later from another screen pays nothing from the shop.
    manager->AdsManager->ShowAds("rewardedVideo");
    video->Answer(platform::ShowResult::FINISHED);
    EXPECT_EQ(player.Gold, 150);
}

TEST_F(ShipShopControllerTest, ARepairKitCostsItsGoldAndShowsDisabledShortOfIt)
{
    Player& player = Player::Instance();
    EXPECT_EQ(Shop().TxtRepairKitPrice->Text, "200<sprite index=2>");
    struct Case
    {
        int Gold;
        int GoldAfter;
        int LivesAfter;
    };
    // The price is 200, so 199 is the last amount refused and 200 the first accepted, leaving 0.
    // With 450 the call buys a single kit and leaves 250.
    for (const Case& c : {Case{0, 0, 0}, Case{199, 199, 0}, Case{200, 0, 1}, Case{450, 250, 1}})
    {
        SCOPED_TRACE(std::to_string(c.Gold) + " gold");
        player.Gold = c.Gold;
        player.Life = 0;
        store.Writes.clear();
        Frames(1);
        EXPECT_EQ(Shop().BtnRepairKit->Interactable, c.Gold >= game::GameConstants::REPAIR_KIT_GOLD_PRICE);
        Shop().BuyRepairKit(); // as a press would, even on a disabled button
        EXPECT_EQ(player.Gold, c.GoldAfter);
        EXPECT_EQ(player.Life, c.LivesAfter);
        // A refused purchase must write nothing at all; a paid one writes the life first, then the
        // gold that is left.
        const std::vector<std::pair<std::string, std::string>> expected =
            c.LivesAfter == 0 ? std::vector<std::pair<std::string, std::string>>{}
                              : std::vector<std::pair<std::string, std::string>>{
                                    {"Life", "1"}, {"Gold", std::to_string(c.GoldAfter)}};
        EXPECT_EQ(store.Writes, expected);
    }
}

// Kits bought in the shop are what the lose screen's lives continue asks for.
TEST_F(ShipShopControllerTest, KitsBoughtInTheShopPayForTheLoseScreensContinue)
{
    Player& player = Player::Instance();
    player.Gold = 450;
    player.Life = 0;
    Frames(1);
    // Two presses with no frame between them both count: 450 gold goes to 250, then to 50.
    PressButton(*Shop().BtnRepairKit);
    PressButton(*Shop().BtnRepairKit);
    Frames(1);
    EXPECT_EQ(player.Life, 2);
    EXPECT_EQ(player.Gold, 50);
    EXPECT_FALSE(Shop().BtnRepairKit->Interactable) << "50 gold buys no third kit";
    PressButton(*Shop().BtnRepairKit);
    EXPECT_EQ(player.Life, 2);

    Shop().Hide();
    ASSERT_TRUE(RunUntil([this] { return !Shop().IsShowed(); }));
    PlayLevel();
    ship->Explose();
    Frames(1);
    ASSERT_NE(Lose(), nullptr);
    EXPECT_EQ(Lose()->OfferedStep(), game::NextStepType::BUY_WITH_CURRENCY);
    EXPECT_EQ(Lose()->TxtTimedBtnCurrency->Text, "<sprite index=0>1");
    Frames(20);
    PressButton(*Lose()->TimedBtnCurrency->Btn);
    ASSERT_TRUE(
        RunUntil([this] { return !Lose() && game::GameManager::STATE() == game::GameState::PLAYING; }));
    // Two kits less the one that the continue asked for.
    EXPECT_EQ(player.Life, 1) << "one kit for the first revival";
}

// The ship flown now carries the mark; a drawn ship pops as it is revealed and takes it.
TEST_F(ShipShopControllerTest, TheFlownShipIsMarkedAndADrawnShipIsRevealed)
{
    // Collects every marked tile instead of testing one, so comparing with a single index proves
    // both that this tile has the mark and that no other kept it.
    const auto marked = [this] {
        std::vector<int> tiles;
        for (const game::ShipShopObject* tile : Shop().AllShipObjects)
            if (tile->IsEquipped())
            {
                tiles.push_back(tile->Index());
                EXPECT_TRUE(tile->ImgEquipped->Object().ActiveSelf());
            }
        return tiles;
    };
    EXPECT_EQ(marked(), std::vector<int>{0});

    Player::Instance().Gold = 1000;
    Frames(1);
    Draw();
    const int drawn = Player::Instance().CurrTextureIndex;
    // Ship 0 is already owned, so a draw must land on another one.
    ASSERT_NE(drawn, 0);
    EXPECT_EQ(marked(), std::vector<int>{drawn});
    game::ShipShopObject& tile = *Shop().AllShipObjects[static_cast<std::size_t>(drawn)];
    EXPECT_TRUE(tile.IsRevealing());
    float biggest = 1.0f;
    // Runs 0.1 s past the reveal so that its end is covered too. The largest scale is kept along
    // the way, because the tile is back at 1 when the loop finishes.
    for (int frame = 0; frame * M_FRAME_S < game::ShipShopObject::M_REVEAL_S + 0.1f; ++frame)
    {
        Frames(1);
        biggest = std::max(biggest, tile.GetTransform().LocalScale().x);
    }
    EXPECT_GT(biggest, 1.1f) << "the tile pops";
    EXPECT_FALSE(tile.IsRevealing());
    EXPECT_EQ(tile.GetTransform().LocalScale(), glm::vec3(1.0f)) << "and settles";
    EXPECT_FALSE(tile.ImgShipMask->Object().ActiveSelf());

    PressButton(*Shop().AllShipObjects[0]->Btn);
    EXPECT_EQ(marked(), std::vector<int>{0}) << "the mark follows the pick";
}

} // namespace
