// Every press of a button on the shipped win and lose screens sounds the click once: no
// button plays it twice, none is silent.
#include "ShippedScreensFixture.h"
#include "support/LevelStateTestWriter.h"

#include "game/audio/SoundManager.h"
#include "game/screens/TimedButtonContainer.h"

#include "engine/audio/AudioClip.h"

namespace
{

using game::Player;

enum class Pressed
{
    WIN_CONTINUE,
    WIN_TRIPLE,
    LOSE_CONTINUE_FOR_LIVES,
    LOSE_CONTINUE_FOR_A_VIDEO,
    LOSE_TRY_AGAIN,
};

class ButtonClickSoundTest : public game::test::ShippedScreensFixture,
                             public ::testing::WithParamInterface<Pressed>
{
protected:
    void SetUp() override
    {
        // Long enough that every click of one press still holds its slot when counted.
        Sound().Btn.clip = engine::AudioClip::CreateSilent(48000, 48000);
        OpenHome();
        PlayLevel();
    }
    game::SoundManager& Sound() { return *scene.Service<game::GameSession>()->Sound; }
    int ClicksSounding() { return Sound().Btn.simultaneousPlayCount; }

    // The ship dies after `tries` revivals in this level, with these lives.
    game::LoseUIController& Die(int tries, int lives)
    {
        game::LevelStateTestWriter::Of(*scene.Service<game::GameSession>()).NumTries = tries;
        Player::Instance().Life = lives;
        ship->Explose();
        Frames(40); // the lose screen's entry
        EXPECT_NE(Lose(), nullptr);
        return *Lose();
    }
    engine::UiButton* Open(Pressed pressed)
    {
        switch (pressed)
        {
        case Pressed::WIN_CONTINUE:
            WinLevel();
            return Win()->BtnContinue;
        case Pressed::WIN_TRIPLE:
            WinLevel();
            return Win()->BtnTriple;
        case Pressed::LOSE_CONTINUE_FOR_LIVES:
            return Die(0, 3).TimedBtnCurrency->Btn;
        case Pressed::LOSE_CONTINUE_FOR_A_VIDEO:
            return Die(0, 0).TimedBtnAds->Btn;
        case Pressed::LOSE_TRY_AGAIN:
            return Die(3, 4).BtnTryAgain; // no continue left: giving up is offered at once
        }
        return nullptr;
    }
};

TEST_P(ButtonClickSoundTest, APressClicksOnce)
{
    engine::UiButton* button = Open(GetParam());
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->Object().ActiveInHierarchy());
    const int before = ClicksSounding();
    PressButton(*button);
    EXPECT_EQ(ClicksSounding() - before, 1);
}

INSTANTIATE_TEST_SUITE_P(WinAndLoseScreens, ButtonClickSoundTest,
                         ::testing::Values(Pressed::WIN_CONTINUE, Pressed::WIN_TRIPLE,
                                           Pressed::LOSE_CONTINUE_FOR_LIVES,
                                           Pressed::LOSE_CONTINUE_FOR_A_VIDEO, Pressed::LOSE_TRY_AGAIN));

} // namespace
