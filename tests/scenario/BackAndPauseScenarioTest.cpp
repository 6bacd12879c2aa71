// The desktop's keys through the runtime the player runs, headless: the steering keys
// turn the ship, Esc pauses a level behind the pause card (a tap key resumes, a second
// Esc or the card's quit button quits), and on a menu screen Esc goes back or quits.
#include "PlayedRuntimeFixture.h"
#include "app/ButtonFocus.h"
#include "app/MainButton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Opacity.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "game/core/GameState.h"
#include "engine/ui/UiCanvas.h"
#include "game/flow/GameManager.h"
#include "game/flow/ScreenRouter.h"
#include "game/profile/Player.h"
#include "game/screens/BackHandler.h"
#include "game/screens/HomeUIController.h"
#include "game/screens/PauseCard.h"
#include "game/screens/ShipShopController.h"
#include "game/screens/TopIGController.h"
#include "game/ship/SpaceShipBase.h"
#include "game/ship/SpaceShipController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

// Sets only the event type and the scancode. The keycode, keysym.sym, stays 0, so code that looked
// a key up by keycode would not recognise these events.
SDL_Event _key(Uint32 type, SDL_Scancode key)
{
    // SDL_Event is a union whose members all begin with the type, so zeroing it first gives the
    // other key fields a known value. key.repeat stays 0, which makes each key-down a first press
    // and not an auto-repeat.
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = key;
    return event;
}

// A menu screen with a back of its own, counting the presses it gets.
class BackScreen : public engine::Component, public game::BackHandler
{
public:
    // The answer decides what Esc does next: true means the press was used up here, false leaves
    // the runtime to quit.
    bool OnBack() override
    {
        ++Presses;
        return GoesBack;
    }
    bool GoesBack = true;
    int Presses = 0;
};

// The helpers all work on the fixture's m_runtime, so a test calls Open() or OpenInPlay() before
// it sends input, and Heading() also needs a ship in play. Input is delivered first and takes
// effect in the frames run after it, which is why Press() and Click() run frames themselves.
class BackAndPauseScenarioTest : public PlayedRuntimeFixture
{
protected:
    // A development start of a level without briefing (level index 7), or a normal start.
    void Open(std::optional<int> level)
    {
        app::AppOptions options;
        options.Level = level;
        // The same seed at every start, so that whatever is drawn from it repeats from run to run.
        options.Seed = 3;
        OpenRuntime(options);
    }

    // A key pressed and released in the next frame.
    void Press(SDL_Scancode key)
    {
        Deliver(_key(SDL_KEYDOWN, key));
        // A frame passes with the key held before it is let go, so the press costs two frames in
        // all and has taken effect by the time Press() returns.
        Run(1);
        Deliver(_key(SDL_KEYUP, key));
        Run(1);
    }

    // A click of the mouse, the desktop's finger, in the middle of a UI element.
    void Click(const engine::GameObject& element)
    {
        // The rectangle is read at the moment of the click, so an element still moving into place
        // should be given frames to settle first. The element must have a RectTransform.
        const SDL_FRect rect = element.GetComponent<engine::RectTransform>()->ScreenRect();
        SDL_Event click{};
        click.button.button = SDL_BUTTON_LEFT;
        // Mouse events carry whole pixels, so the middle is cut down: x 100 and width 51 give
        // 125.5, sent as 125.
        click.button.x = static_cast<int>(rect.x + rect.w * 0.5f);
        click.button.y = static_cast<int>(rect.y + rect.h * 0.5f);
        click.type = SDL_MOUSEBUTTONDOWN;
        Deliver(click);
        // The same event serves for the release, since only its type differs: button and position
        // must match the press for the two to make one click.
        click.type = SDL_MOUSEBUTTONUP;
        Deliver(click);
        Run(2);
    }
    // Looks at direct children only and returns the first of that name, or null when there is
    // none, so callers check the result before clicking it.
    static engine::GameObject* Child(engine::Transform& parent, const std::string& name)
    {
        for (engine::Transform* child : parent.Children())
            if (child->Owner().Name() == name)
                return &child->Owner();
        return nullptr;
    }

    void OpenInPlay()
    {
        Open(7);
        ASSERT_TRUE(RunUntil([] { return game::GameManager::STATE() == game::GameState::PLAYING; }, 600));
    }

    // In degrees and not unwrapped, so two readings can lie on either side of the jump at a full
    // turn; compare them through std::remainder.
    float Heading() { return game::GameManager::SPACESHIP()->SpaceShipController->GetTransform().AngleZ(); }
    game::PauseCard& Pause() { return *m_runtime->Pause(); }
};

TEST_F(BackAndPauseScenarioTest, SteeringKeysTurnTheShipTheirWay)
{
    OpenInPlay();
    struct Case
    {
        SDL_Scancode Key;
        float Sign; // anticlockwise is positive
    };
    // The cases share one running level, so each measures its turn from the heading the previous
    // one left behind.
    for (const Case& c :
         {Case{SDL_SCANCODE_LEFT, 1.0f}, Case{SDL_SCANCODE_D, -1.0f}, Case{SDL_SCANCODE_A, 1.0f}})
    {
        const float before = Heading();
        Deliver(_key(SDL_KEYDOWN, c.Key));
        Run(20);
        Deliver(_key(SDL_KEYUP, c.Key));
        Run(1);
        // Wraps the difference into -180 to 180, so crossing the full turn does not matter: from
        // 350 to 10 the plain difference is -340, which becomes 20.
        float turned = std::remainder(Heading() - before, 360.0f);
        // Multiplying by the sign lets one check cover both directions: a turn of -12 with D gives
        // 12 and passes, while a turn the wrong way comes out negative and fails.
        EXPECT_GT(turned * c.Sign, 5.0f) << SDL_GetScancodeName(c.Key) << " turned " << turned;
    }
}

TEST_F(BackAndPauseScenarioTest, EscPausesTheLevelATapKeyResumesItAndASecondEscQuits)
{
    OpenInPlay();
    Press(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(Pause().IsShown());
    // Read after Press() has run its frames, so the pause already holds and even the smallest
    // later change is a failure.
    const double pausedAt = engine::Time::GameTime();
    const glm::vec3 shipAt = game::GameManager::SPACESHIP()->SpaceShipController->GetTransform().Position();
    Run(60);
    EXPECT_TRUE(Pause().Object().ActiveInHierarchy());
    EXPECT_FLOAT_EQ(Pause().Fade->Value, 1.0f) << "the card has popped in on real time";
    EXPECT_EQ(engine::Time::GameTime(), pausedAt) << "game time stands still";
    EXPECT_EQ(game::GameManager::SPACESHIP()->SpaceShipController->GetTransform().Position(), shipAt);

    Press(SDL_SCANCODE_RETURN); // presses the card's main button: resume
    EXPECT_FALSE(Pause().IsShown());
    EXPECT_FALSE(Pause().Object().ActiveInHierarchy());
    Run(10);
    EXPECT_GT(engine::Time::GameTime(), pausedAt);
    EXPECT_FALSE(m_runtime->Finished());

    // The resume starts the count afresh: this Esc pauses again, and only the one pressed while
    // the card is up quits.
    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(Pause().IsShown());
    EXPECT_FALSE(m_runtime->Finished());
    Press(SDL_SCANCODE_AC_BACK); // the phone's back button counts as Esc
    EXPECT_TRUE(m_runtime->Finished());
}

TEST_F(BackAndPauseScenarioTest, ThePauseCardsQuitButtonQuits)
{
    OpenInPlay();
    Press(SDL_SCANCODE_ESCAPE);
    // The card pops in on real time, so it gets some frames before the button's place on the
    // screen is read.
    Run(30);
    engine::GameObject* quit = nullptr;
    for (engine::Transform* child : Pause().Card->Children())
        if (child->Owner().Name() == "Quit")
            quit = &child->Owner();
    ASSERT_NE(quit, nullptr);
    Click(*quit);
    EXPECT_TRUE(m_runtime->Finished());
}

TEST_F(BackAndPauseScenarioTest, OnAMenuScreenEscGoesBackOrQuitsWhenItCannot)
{
    struct Case
    {
        // Three cases in one value: no screen added, one that goes back, and one that declines.
        std::optional<bool> ScreenGoesBack; // none: no screen with a back is open
        bool Quits;
    };
    for (const Case& c : {Case{std::nullopt, true}, Case{true, false}, Case{false, true}})
    {
        Open(std::nullopt); // a normal start opens the login screen
        game::GameManager& manager = *m_runtime->Manager();
        ASSERT_TRUE(RunUntil([&] { return manager.HasPanel(manager.LoginUIControllerTemplate); }, 60));
        BackScreen* screen = nullptr;
        if (c.ScreenGoesBack)
        {
            // A screen opened over it, as the game controller makes its panels.
            engine::GameObject& panel =
                manager.GetScene().CreateObject("BackScreen", &manager.GetTransform());
            screen = &panel.AddComponent<BackScreen>();
            // Set before Esc is pressed, because the answer is read during the press.
            screen->GoesBack = *c.ScreenGoesBack;
        }
        Press(SDL_SCANCODE_ESCAPE);
        EXPECT_EQ(m_runtime->Finished(), c.Quits);
        EXPECT_FALSE(m_runtime->Pause()->IsShown()) << "a menu screen never pauses";
        if (screen)
        {
            // One press must reach the screen once, although Press() sends both a down and an up
            // event, and a screen that declines is still asked.
            EXPECT_EQ(screen->Presses, 1);
        }
        // Ends this case's runtime before the next Open(). The manager and screen belong to it, so
        // they are not used after this point.
        CloseAndForgetThePlayer();
    }
}

TEST_F(BackAndPauseScenarioTest, LosingFocusPausesALevelButNoMenuScreen)
{
    Open(std::nullopt);
    game::GameManager& manager = *m_runtime->Manager();
    ASSERT_TRUE(RunUntil([&] { return manager.HasPanel(manager.LoginUIControllerTemplate); }, 60));
    m_runtime->PauseLevel();
    EXPECT_FALSE(Pause().IsShown()) << "the login screen";
    CloseAndForgetThePlayer();

    OpenInPlay();
    m_runtime->PauseLevel();
    EXPECT_TRUE(Pause().IsShown());
    // A second loss of focus while paused must neither resume the level nor stack another pause,
    // which the single tap below proves.
    m_runtime->PauseLevel();
    Press(SDL_SCANCODE_SPACE);
    EXPECT_FALSE(Pause().IsShown()) << "one pause, resumed by one tap";
}

TEST_F(BackAndPauseScenarioTest, OnTheHomeScreenEscClosesTheShopBeforeItQuits)
{
    Open(std::nullopt);
    game::GameManager& manager = *m_runtime->Manager();
    ASSERT_TRUE(RunUntil(
        [&] {
            // HasPanel() comes first so that the controller is asked only once its panel exists.
            return manager.HasPanel(manager.HomeUIControllerTemplate) && manager.HomeUIController()->IsOpen();
        },
        600));
    game::HomeUIController& home = *manager.HomeUIController();
    ASSERT_NE(home.ShipShopController, nullptr);
    home.ManageShipShop();
    ASSERT_TRUE(RunUntil([&] { return home.ShipShopController->IsShowed(); }, 60));
    Run(60);
    Press(SDL_SCANCODE_ESCAPE);
    Run(60);
    EXPECT_FALSE(m_runtime->Finished());
    EXPECT_FALSE(home.ShipShopController->IsShowed()) << "the shop closed";
    EXPECT_TRUE(home.IsOpen());
    // The same key again, now with the shop closed, so only the home screen is left to answer it.
    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(m_runtime->Finished()) << "nowhere to go back to from the home screen";
}

TEST_F(BackAndPauseScenarioTest, OnAScreenTheSteeringKeysMoveAVisibleFocusAndSpacePressesTheFocusedButton)
{
    Open(std::nullopt);
    game::GameManager& manager = *m_runtime->Manager();
    ASSERT_TRUE(RunUntil(
        [&] {
            return manager.HasPanel(manager.HomeUIControllerTemplate) && manager.HomeUIController()->IsOpen();
        },
        600));
    Run(30);
    app::ButtonFocus& focus = *m_runtime->Focus();
    const engine::UiCanvas& canvas = *m_runtime->Scene().Service<engine::UiCanvas>();
    const std::vector<const engine::UiButton*> buttons = app::TopScreenButtons(canvas);
    // With a single button the focus would have nowhere to go, and the checks for movement below
    // would mean nothing.
    ASSERT_GE(buttons.size(), 2u);
    EXPECT_EQ(focus.Focused(), app::MainButton(canvas)) << "a new screen starts on its main button";
    EXPECT_FALSE(focus.RingShown()) << "no ring before a key is used";

    // Every steering key, held and let go, presses nothing: the home screen stays, no
    // level starts, no shop opens; each moves the focus on a button, shown by the ring.
    int clicks = 0;
    // Keeps the connections until the test ends, so the counters go on working after the loop that
    // made them.
    std::vector<engine::Connection> counted;
    for (const engine::UiButton* button : buttons)
        counted.push_back(
            const_cast<engine::UiButton*>(button)->SignalClick.Connect([&clicks] { ++clicks; }));
    const engine::UiButton* before = focus.Focused();
    // The order matters: two keys forward, then two back. Counting from the main button as 0, with
    // at least three buttons, the focus goes 1, 2, 1, 0.
    for (SDL_Scancode key : {SDL_SCANCODE_RIGHT, SDL_SCANCODE_D, SDL_SCANCODE_LEFT, SDL_SCANCODE_A})
    {
        Deliver(_key(SDL_KEYDOWN, key));
        Run(20);
        Deliver(_key(SDL_KEYUP, key));
        Run(2);
        EXPECT_EQ(clicks, 0) << SDL_GetScancodeName(key) << " pressed a button";
        EXPECT_NE(focus.Focused(), before) << SDL_GetScancodeName(key) << " left the focus where it was";
        EXPECT_TRUE(focus.RingShown());
        // Each key is compared with where the last one left the focus, not with the start.
        before = focus.Focused();
    }
    EXPECT_EQ(focus.Focused(), app::MainButton(canvas)) << "two on and two back";
    EXPECT_NE(game::GameManager::STATE(), game::GameState::PLAYING);
    EXPECT_FALSE(manager.HomeUIController()->ShipShopController->IsShowed());

    // Down moves it on; Space presses the button in focus, and only that one.
    Press(SDL_SCANCODE_DOWN);
    const engine::UiButton* chosen = focus.Focused();
    // If the focus were still on the main button, Space could pass by pressing the default instead
    // of the focused button.
    ASSERT_NE(chosen, app::MainButton(canvas));
    int chosenClicks = 0;
    counted.push_back(
        const_cast<engine::UiButton*>(chosen)->SignalClick.Connect([&chosenClicks] { ++chosenClicks; }));
    Press(SDL_SCANCODE_SPACE);
    EXPECT_EQ(chosenClicks, 1);
    // This counter listens to every button of the screen, so a total of 1 beside the chosen
    // button's own 1 means no other button was pressed.
    EXPECT_EQ(clicks, 1);

    // The mouse takes over: the ring goes.
    SDL_Event click{};
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = click.button.y = 4;
    click.type = SDL_MOUSEBUTTONDOWN;
    Deliver(click);
    click.type = SDL_MOUSEBUTTONUP;
    Deliver(click);
    Run(2);
    EXPECT_FALSE(focus.RingShown());
}

TEST_F(BackAndPauseScenarioTest, TheHudsPauseButtonPausesAndTheCardsHomeButtonLeavesTheLevelForHome)
{
    Open(std::nullopt);
    game::GameManager& manager = *m_runtime->Manager();
    ASSERT_TRUE(RunUntil(
        [&] {
            return manager.HasPanel(manager.HomeUIControllerTemplate) && manager.HomeUIController()->IsOpen();
        },
        600));
    // The copy is kept to show at the end that leaving the level did not advance the player.
    const int level = game::Player::Instance().CurrLevel = 7; // past the briefings
    manager.HomeUIController()->Play();
    ASSERT_TRUE(RunUntil([] { return game::GameManager::STATE() == game::GameState::PLAYING; }, 600));
    Run(60); // the HUD's entry

    // A phone has no Esc: the HUD's own button pauses.
    engine::GameObject* pauseButton = manager.TopIGController()->Object().FindChild("Strip/Pause");
    ASSERT_NE(pauseButton, nullptr);
    Click(*pauseButton);
    ASSERT_TRUE(Pause().IsShown());
    Run(30);
    EXPECT_NE(Child(*Pause().Card, "Quit"), nullptr) << "the desktop offers its quit";

    engine::GameObject* home = Child(*Pause().Card, "Home");
    ASSERT_NE(home, nullptr);
    Click(*home);
    EXPECT_FALSE(Pause().IsShown());
    // Leaving through the card must lift the pause just as resuming does, or the home screen would
    // open with game time stopped.
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "game time runs again";
    // Leaving counts as a level that ended without a win, and this holds right after the click,
    // before the home screen has opened again.
    EXPECT_EQ(game::GameManager::STATE(), game::GameState::GAMEOVER);
    EXPECT_TRUE(manager.Outcome().Ended);
    EXPECT_FALSE(manager.Outcome().Won);
    ASSERT_TRUE(RunUntil([&] { return manager.HomeUIController()->IsOpen(); }, 600));
    EXPECT_FALSE(manager.Screens().InPlay());
    EXPECT_EQ(game::Player::Instance().CurrLevel, level) << "an abandoned level is no win";
    EXPECT_FALSE(m_runtime->Finished());

    // The next level plays from its start.
    manager.HomeUIController()->Play();
    ASSERT_TRUE(RunUntil([] { return game::GameManager::STATE() == game::GameState::PLAYING; }, 600));
    // The abandoned level's outcome must be cleared by the new start, or the fresh level would
    // already count as over.
    EXPECT_FALSE(manager.Outcome().Ended);
}

} // namespace
