// The difficulty shortcut: each press steps to the next difficulty (12 wraps to 1) and
// moves the player to the first level that plays it, stored at once.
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
    game::DifficultyHelperDisplayer& Display(int level)
    {
        Player::Instance().CurrLevel = level;
        engine::GameObject& object = scene.CreateObject("Difficulty");
        object.SetActive(false);
        auto& display = object.AddComponent<game::DifficultyHelperDisplayer>();
        display.TxtCurrentDifficulty = &object.AddComponent<engine::UiText>();
        display.Database = &store;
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
        EXPECT_EQ(store.Writes.back(),
                  (std::pair<std::string, std::string>{"CurrLevel", std::to_string(firstLevel[next - 1])}));
    }
}

} // namespace
