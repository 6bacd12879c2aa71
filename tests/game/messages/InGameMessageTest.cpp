// The radio lines: who speaks a key, "%numLeft%" filled in, and the pop-up's one line at a
// time during a real level's flow.
#include "game/messages/InGameMessage.h"
#include "game/messages/InGameMessageHelper.h"
#include "game/messages/InGameMessageTypeExtension.h"

#include "game/text/LocaliseConstants.h"

#include "game/flow/GameFlowFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{

using game::CharacterMsgType;
using game::CharacterMsgTypeExtension;
using game::InGameMessageType;

// "Msg.BasePirate" holds both "Base" and "Pirate" and must come out as PIRATE, so that row pins
// which name wins. "none" names no speaker and glows plain white.
TEST(InGameMessageLines, SpeakerComesFromTheKeyPirateFirstThenBaseThenPilot)
{
    struct Case
    {
        const char* Key;
        CharacterMsgType Speaker;
        glm::vec4 Glow;
    };
    const Case cases[] = {
        {"Msg.Pirate3", CharacterMsgType::PIRATE, CharacterMsgTypeExtension::PIRATE_COLOR},
        {"Msg.BasePirate", CharacterMsgType::PIRATE, CharacterMsgTypeExtension::PIRATE_COLOR},
        {"Msg.Base10", CharacterMsgType::BASE, CharacterMsgTypeExtension::BASE_COLOR},
        {"Msg.Pilote1", CharacterMsgType::PILOTE, CharacterMsgTypeExtension::PILOTE_COLOR},
        {"none", CharacterMsgType::NONE, glm::vec4(1.0f)}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(CharacterMsgTypeExtension::FromKey(c.Key), c.Speaker) << c.Key;
        EXPECT_EQ(CharacterMsgTypeExtension::ToColor(c.Speaker), c.Glow) << c.Key;
    }
}

// Two placeholders in one text are both filled, a text without one comes back unchanged, and -1 is
// printed as it is rather than clamped to zero.
TEST(InGameMessageLines, NumLeftIsReplacedEverywhereByTheBoxesStillToSave)
{
    struct Case
    {
        const char* Text;
        int Left;
        const char* Shown;
    };
    const Case cases[] = {{"We still need %numLeft%.", 3, "We still need 3."},
                          {"%numLeft% then %numLeft%", 12, "12 then 12"},
                          {"No count here", 5, "No count here"},
                          {"%numLeft% left", -1, "-1 left"}};
    for (const Case& c : cases)
        EXPECT_EQ(game::InGameMessageHelper::FillNumLeft(c.Text, c.Left), c.Shown) << c.Text;
}

TEST(InGameMessageLines, EveryKeyOfAListIsDrawnAboutEquallyOften)
{
    // A fixed seed makes the draws the same on each run, so the tolerance below can't fail by
    // chance.
    engine::Random::Seed(5);
    std::map<std::string, int> drawn;
    constexpr int M_DRAWS = 2000;
    for (int i = 0; i < M_DRAWS; ++i)
        ++drawn[game::InGameMessageTypeExtension::ToLocalConstant(InGameMessageType::IEM)];
    // Checked before the lookups, because operator[] on the map would insert a missing key and
    // hide that it was never drawn.
    ASSERT_EQ(drawn.size(), 2u);
    // Of 2000 draws each key should get 1000, give or take 100.
    EXPECT_NEAR(drawn["Msg.Pilote10"], M_DRAWS / 2, M_DRAWS / 20);
    EXPECT_NEAR(drawn["Msg.Base10"], M_DRAWS / 2, M_DRAWS / 20);
    EXPECT_STREQ(game::InGameMessageTypeExtension::ToLocalConstant(static_cast<InGameMessageType>(99)),
                 "none");
}

class InGameMessageFlowTest : public game::test::GameFlowFixture
{};

TEST_F(InGameMessageFlowTest, ADropLineAfterSavingSevenOfTenSaysThreeAreLeft)
{
    StartPlaying(); // a goal of 10
    PickUpBoxes(7);
    // The seed whose draw for the drop line is the base's count of boxes left.
    std::uint64_t seed = 0;
    // Ends only at a seed whose first draw is MSG_B4, so that key has to stay among the lines of
    // DROP.
    for (;; ++seed)
    {
        engine::Random::Seed(seed);
        if (std::string(game::InGameMessageTypeExtension::ToLocalConstant(InGameMessageType::DROP)) ==
            game::LocaliseConstants::MSG_B4)
            break;
    }
    // The search used up the draw, so seeding again makes the next draw inside SaveBoxes the same
    // one. A new random draw ahead of the drop line would shift it.
    engine::Random::Seed(seed);
    SaveBoxes();
    ASSERT_NE(Radio(), nullptr);
    EXPECT_EQ(Radio()->LastType(), InGameMessageType::DROP);
    EXPECT_EQ(Radio()->LastCharacter(), CharacterMsgType::BASE);
    // The goal of 10 less the 7 boxes saved gives 3.
    EXPECT_EQ(
        Radio()->LastText(),
        game::InGameMessageHelper::FillNumLeft(
            game::GameServices::Localise(game::GameSession::Current(), game::LocaliseConstants::MSG_B4), 3));
    // The expected text above comes from the same helper, so it would match even if the localised
    // line had no placeholder. This proves the number is really shown.
    EXPECT_NE(Radio()->LastText().find(" 3 "), std::string::npos) << Radio()->LastText();
}

TEST_F(InGameMessageFlowTest, ALineArrivingWhileOneIsShownIsDroppedNotQueued)
{
    StartPlaying();
    PickUpBoxes(1);
    ASSERT_NE(Radio(), nullptr);
    Radio()->Show(InGameMessageType::SHIELD);
    ASSERT_TRUE(Radio()->IsPlaying());
    // No time passes between the two calls, so the shield line is still playing.
    Radio()->Show(InGameMessageType::PIRATE_ARRIVE); // the same frame
    EXPECT_EQ(Radio()->LastType(), InGameMessageType::SHIELD);
    Settle(); // "Show" plays to its end
    EXPECT_FALSE(Radio()->IsPlaying());
    EXPECT_EQ(Radio()->LastType(), InGameMessageType::SHIELD); // nothing came back from the queue
    // Once the first line has ended a new one is accepted, so it was the playing line that blocked
    // the pirates.
    Radio()->Show(InGameMessageType::IEM);
    EXPECT_EQ(Radio()->LastType(), InGameMessageType::IEM);
}

} // namespace
