// The home screen: a gold gain plays its counter animation, a drop shows at once; the
// settings panel's tutorial entry starts the next level with the tutorial; the game's
// own leaderboard view shows the best places, the player's own row and rank, and says when
// the board is the one last seen.
#include "ShippedScreensFixture.h"
#include "game/core/GameState.h"
#include "support/MockGameService.h"

#include "game/online/DatabaseInterface.h"
#include "game/screens/CurrencyHomeAnimation.h"
#include "game/screens/LeaderboardUIController.h"
#include "game/screens/SettingsUIController.h"
#include "game/services/Leaderboard.h"

#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace
{

using game::GameManager;
using game::GameState;
using game::Player;

class HomeUIControllerTest : public game::test::ShippedScreensFixture
{
protected:
    // Every test starts with the home screen already open.
    void SetUp() override { OpenHome(); }
};

TEST_F(HomeUIControllerTest, AGoldGainOnHomePlaysTheCounterAnimation)
{
    Player& player = Player::Instance();
    // Setting the field directly raises no signal, so this is only the starting amount. AddValue
    // below is what the screen reacts to.
    player.Gold = 250;
    player.AddValue(game::PlayerValueEnum::GOLD, 100);
    game::CurrencyHomeAnimation* gain = Home()->GoldWinAnimation();
    ASSERT_NE(gain, nullptr);
    // Checked before any frame has run: the animation starts from the old amount, 250, and shows
    // the gain beside it.
    EXPECT_EQ(gain->TxtMoney->Text, "250");
    EXPECT_EQ(gain->TxtMoneyToAdd->Text, "+100");
    Frames(2);
    // The box is the parent object of the counter's text, and it is the box that is hidden, not
    // the text alone.
    engine::GameObject& box = Home()->TxtCurrentGold->GetTransform().Parent()->Owner();
    EXPECT_FALSE(box.ActiveSelf()) << "the home counter hides under the animation";
    // By now 42 frames have run and the count has reached 250 + 100 = 350. The home counter comes
    // back only later, within the next 40.
    Frames(40);
    EXPECT_EQ(gain->TxtMoney->Text, "350");
    Frames(40);
    EXPECT_TRUE(box.ActiveSelf());
    EXPECT_EQ(Home()->TxtCurrentGold->Text, "350");

    // 350 - 300 = 50, read with no frame in between, so a drop cannot be waiting for an animation.
    player.AddValue(game::PlayerValueEnum::GOLD, -300);
    EXPECT_EQ(Home()->TxtCurrentGold->Text, "50") << "a drop shows at once";
}

TEST_F(HomeUIControllerTest, TheSettingsTutorialEntryPlaysTheTutorialWithTheNextLevel)
{
    Player::Instance().CurrLevel = 6; // a level that has no tutorial of its own
    Home()->SettingsUIController->ReplayTutorial();
    // Home() gives null once the home screen is gone, and only then are the tutorial panel and the
    // PREPARE state checked.
    ASSERT_TRUE(RunUntil([this] { return !Home(); }));
    EXPECT_TRUE(manager->HasPanel(&tutorialTemplate));
    EXPECT_EQ(GameManager::STATE(), GameState::PREPARE);
}

// The run's store, reporting a profile write held back while Waiting is set.
class WaitingWritesDatabase final : public platform::CloudDatabase
{
public:
    // Keeps only a reference, so the wrapped store must outlive this one. Reads and writes are
    // passed straight on.
    explicit WaitingWritesDatabase(platform::CloudDatabase& store) : m_store(store) {}
    void GetValue(const std::string& path, ValueCallback callback) override
    {
        m_store.GetValue(path, std::move(callback));
    }
    void SetValue(const std::string& path, const nlohmann::json& value) override
    {
        m_store.SetValue(path, value);
    }
    void SetRawJson(const std::string& path, std::string json) override
    {
        m_store.SetRawJson(path, std::move(json));
    }
    // The one answer that is not forwarded: the test can show a waiting write without really
    // holding one back.
    bool HasPendingWrites() const override { return Waiting; }
    bool Waiting = false;

private:
    platform::CloudDatabase& m_store;
};

TEST_F(HomeUIControllerTest, TheNotSavedMarkShowsExactlyWhileAProfileWriteWaits)
{
    WaitingWritesDatabase store(run.Database);
    // Puts the wrapper in front of the run's own store, so the home screen asks it about pending
    // writes.
    game::DatabaseInterface::UseServices(store, run.Auth, game::test::OnlineRun::DATABASE_FILE);
    engine::UiText& mark = *Home()->TxtNotSavedYet;
    // The mark is brought up to date as frames run, so each change of Waiting needs a frame before
    // the check.
    Frames(1);
    EXPECT_FALSE(mark.Object().ActiveInHierarchy());
    store.Waiting = true;
    Frames(1);
    EXPECT_TRUE(mark.Object().ActiveInHierarchy());
    EXPECT_EQ(mark.Text, "not saved yet");
    store.Waiting = false;
    Frames(1);
    EXPECT_FALSE(mark.Object().ActiveInHierarchy());
}

// The board the view reads, answered when the test says.
struct HeldBoard final : platform::BoardReader
{
    void ReadBoard(const std::string& id, int maxPlaces, PageCallback callback) override
    {
        AskedId = id;
        AskedPlaces = maxPlaces;
        Answer = std::move(callback);
    }
    bool IsEveryonesBoard() const override { return Everyones; }

    bool Everyones = false;
    std::string AskedId;
    int AskedPlaces = 0;
    PageCallback Answer;
};

TEST_F(HomeUIControllerTest, TheGamesOwnLeaderboardViewShowsTheBestPlacesAndTheOwnRow)
{
    testing::NiceMock<testsupport::MockGameService> gameService;
    HeldBoard board;
    game::PlayerAuth auth{game::AuthTypeEnum::GOOGLE_PLAY};
    game::Leaderboard& leaderboard =
        scene.AddService(std::make_unique<game::Leaderboard>(gameService, board, auth, "levels"));
    // The service has no view of its own: it asks for the game's.
    ON_CALL(gameService, ShowLeaderboard).WillByDefault([&leaderboard](const std::string&) {
        leaderboard.OnServiceAsksForView();
    });
    // A home screen opened after the leaderboard exists listens to it.
    PlayLevel();
    PickUpBoxes(manager->CurrentGoal());
    SaveBoxes();
    Frames(40);
    PressButton(*Win()->BtnContinue);
    ASSERT_TRUE(RunUntil([this] { return Home() && !Win(); }));

    Home()->ShowLeaderboard();
    game::LeaderboardUIController& view = *Home()->LeaderboardView;
    ASSERT_TRUE(view.IsOpen());
    EXPECT_TRUE(view.TxtEmpty->Object().ActiveSelf()) << "until the places arrive";
    ASSERT_TRUE(board.Answer);
    EXPECT_EQ(board.AskedId, "levels");
    ASSERT_EQ(board.AskedPlaces, static_cast<int>(view.Rows.size()));
    const std::size_t last = view.Rows.size() - 1;

    using platform::BoardPlace;
    using platform::BoardSource;
    // The player's place below the places listed takes the last row; a tie shares a rank.
    std::vector<BoardPlace> top;
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(view.Rows.size()); ++i)
        top.push_back({i == 2 ? 2 : i + 1, i == 0 ? "" : "Ada", 40 - (i == 2 ? 1 : i), false});
    const struct
    {
        const char* Case;
        platform::BoardPage Page;
        std::string OwnRow; // the row text of the highlighted row ("" for none): rank, name, levels
        std::size_t OwnAt;  // its row
        std::string Rank;   // the rank line
        const char* Status; // the status line; null: hidden
    } cases[] = {
        {"own place listed",
         {BoardSource::SERVICE, {{1, "Ada", 12, false}, {2, "Me", 9, true}}, BoardPlace{2, "Me", 9, true}},
         "2 Me 9",
         1,
         "Your rank: 2",
         nullptr},
        {"own place below the rows",
         {BoardSource::SERVICE, top, BoardPlace{57, "Me", 3, true}},
         "57 Me 3",
         last,
         "Your rank: 57",
         nullptr},
        {"no win counted yet, offline",
         {BoardSource::OFFLINE, {{1, "Ada", 12, false}}, std::nullopt},
         "",
         0,
         "Win a level to take your place",
         "Offline: the board as last seen"},
        {"refused",
         {BoardSource::REFUSED, {}, std::nullopt},
         "",
         0,
         "Win a level to take your place",
         "The board did not answer: as last seen"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Case);
        board.Answer(c.Page);
        const std::size_t rows = std::min(view.Rows.size(), c.Page.Top.size());
        EXPECT_EQ(view.TxtEmpty->Object().ActiveSelf(), rows == 0);
        for (std::size_t i = 0; i < view.Rows.size(); ++i)
        {
            const game::LeaderboardUIController::Row& row = view.Rows[i];
            EXPECT_EQ(row.Object->ActiveSelf(), i < rows) << i;
            if (i >= rows)
                continue;
            const bool own = !c.OwnRow.empty() && i == c.OwnAt;
            EXPECT_EQ(row.Line->ArtPath, own ? view.OwnRowArt : view.RowArt) << i;
            if (own)
            {
                EXPECT_EQ(row.TxtRank->Text + " " + row.TxtName->Text + " " + row.TxtScore->Text, c.OwnRow);
            }
        }
        EXPECT_EQ(view.TxtOwnRank->Text, c.Rank);
        EXPECT_EQ(view.TxtStatus->Object().ActiveSelf(), c.Status != nullptr);
        if (c.Status)
        {
            EXPECT_EQ(view.TxtStatus->Text, c.Status);
        }
    }
    // A pilot with no name reads as one, and the player with none as "You".
    board.Answer({BoardSource::SERVICE, top, BoardPlace{57, "", 3, true}});
    EXPECT_EQ(view.Rows[0].TxtName->Text, "Anonymous pilot");
    EXPECT_EQ(view.Rows[last].TxtName->Text, "You");
    EXPECT_EQ(view.Rows[2].TxtRank->Text, "2");
}

} // namespace
