// The first level's cards, the tutorial and then the briefing, each with its "tap to
// continue": hidden, and taps ignored, while the card is not ready; shown as soon as a tap
// would be taken; and the tap then moves on. The cards' timing stays as it is.
#include "GameSceneFixture.h"
#include "support/PressButton.h"

#include "engine/core/GameObject.h"
#include "game/core/GameState.h"
#include "game/messages/GameMessageDisplayer.h"
#include "game/messages/TapHint.h"
#include "game/messages/TutoUIController.h"

#include <functional>
#include <string>

namespace
{

class OnboardingScenarioTest : public GameSceneFixture
{
protected:
    // A tap on the card: anywhere on its overlay.
    void Tap(const engine::Component& card)
    {
        engine::UiButton* overlay = card.Object().GetComponent<engine::UiButton>();
        ASSERT_NE(overlay, nullptr);
        PressButton(*overlay);
        Frames(1);
    }
};

TEST_F(OnboardingScenarioTest, EachCardShowsItsTapHintExactlyWhenATapWouldBeTaken)
{
    ASSERT_TRUE(StartLevel(0));
    game::GameManager& manager = *m_game.GameManager;
    struct Card
    {
        const char* Name;
        std::function<const engine::Component&()> Screen;
        std::function<const game::TapHint*()> Hint;
        std::function<bool()> TakesTap;
        std::function<bool()> IsUp;
        float LeastWaitS; // the card's own timing before it takes a tap
    };
    const Card cards[] = {
        {"tutorial", [&]() -> const engine::Component& { return *manager.TutorialUIController(); },
         [&] { return manager.TutorialUIController()->Hint; },
         [&] { return manager.TutorialUIController()->TakesTap(); },
         [&] { return manager.HasPanel(manager.TutorialTemplate); }, game::TutoUIController::M_TIME_BLOCK_S},
        {"briefing", [&]() -> const engine::Component& { return *manager.GameMessage(); },
         [&] { return manager.GameMessage()->Hint; }, [&] { return manager.GameMessage()->TakesTap(); },
         [&] { return manager.HasPanel(manager.GameMessageTemplate); },
         game::GameMessageDisplayer::M_TIME_BLOCK_S},
    };
    for (const Card& card : cards)
    {
        SCOPED_TRACE(card.Name);
        ASSERT_TRUE(card.IsUp());
        ASSERT_NE(card.Hint(), nullptr);
        // Until the card takes a tap, no hint shows and taps do nothing.
        int waited = 0;
        for (; waited < 60 * 10 && !card.TakesTap(); ++waited)
        {
            EXPECT_FALSE(card.Hint()->IsShown()) << "frame " << waited;
            if (waited % 40 == 20)
            {
                Tap(card.Screen());
                ++waited;
                ASSERT_TRUE(card.IsUp()) << "a tap before the card was ready moved it on";
            }
            Frames(1);
        }
        ASSERT_TRUE(card.TakesTap()) << "the card never takes a tap";
        EXPECT_GE(waited * M_FRAME_S, card.LeastWaitS - M_FRAME_S) << "the card's timing is kept";
        Frames(2);
        EXPECT_TRUE(card.Hint()->IsShown()) << "the hint shows once a tap is taken";
        EXPECT_TRUE(card.Hint()->Object().ActiveInHierarchy());
        Tap(card.Screen());
        for (int frame = 0; frame < 300 && card.IsUp(); ++frame)
            Frames(1);
        ASSERT_FALSE(card.IsUp()) << "the tap did not move the card on";
    }
    EXPECT_EQ(game::GameManager::STATE(), game::GameState::PLAYING);
}

} // namespace
