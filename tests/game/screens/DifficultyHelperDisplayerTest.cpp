// The difficulty shortcut, a testers' tool: each press steps to the next difficulty (12
// wraps to 1) and moves a tester to the first level that plays it, for the run only; any
// other player never sees it, and a press does nothing for them.
#include "game/flow/GameFlowFixture.h"

#include "game/screens/DifficultyHelperDisplayer.h"

#include "engine/ui/UiText.h"

namespace
{

using game::Player;

class DifficultyHelperDisplayerTest : public game::test::GameFlowFixture
{
protected:
    // A display made while the player is at level index `level`.
    game::DifficultyHelperDisplayer& Display(int level, bool tester = true)
    {
        Player::Instance().CurrLevel = level;
        Player::Instance().IsTest = tester;
        engine::GameObject& object = scene.CreateObject("Difficulty");
        object.SetActive(false);
        auto& display = object.AddComponent<game::DifficultyHelperDisplayer>();
        display.TxtCurrentDifficulty = &object.AddComponent<engine::UiText>();
        object.SetActive(true);
        return display;
    }
};

TEST_F(DifficultyHelperDisplayerTest, EachPressGoesToTheFirstLevelOfTheNextDifficulty)
{
    // The first level index of difficulties 1 to 12.
    const int firstLevel[] = {0, 1, 4, 10, 20, 9, 31, 60, 30, 110, 59, 99};
    for (int difficulty = 1; difficulty <= 12; ++difficulty)
    {
        SCOPED_TRACE("from difficulty " + std::to_string(difficulty));
        game::DifficultyHelperDisplayer& display = Display(firstLevel[difficulty - 1]);
        ASSERT_EQ(display.CurrentDifficulty(), difficulty);
        EXPECT_EQ(display.TxtCurrentDifficulty->Text, std::to_string(difficulty));

        display.ChangeDifficulty();
        const int next = difficulty % 12 + 1;
        EXPECT_EQ(display.TxtCurrentDifficulty->Text, std::to_string(next));
        EXPECT_EQ(Player::Instance().CurrLevel, firstLevel[next - 1]);
    }
    EXPECT_EQ(store.Writes.size(), 0u) << "the stored level is never touched";
}

TEST_F(DifficultyHelperDisplayerTest, APlayerWhoIsNoTesterNeverSeesItAndAPressMovesNothing)
{
    game::DifficultyHelperDisplayer& display = Display(1, false);
    EXPECT_FALSE(display.Object().ActiveSelf());
    for (int press = 0; press < 8; ++press)
        display.ChangeDifficulty();
    EXPECT_EQ(Player::Instance().CurrLevel, 1);
    EXPECT_TRUE(store.Writes.empty());
}

} // namespace
