// The leaderboard door over the desktop game service: a won level's number is kept only
// for a player signed in through the game service whose account is still authenticated.
#include "game/services/Leaderboard.h"

#include "game/profile/PlayerAuth.h"

#include "engine/core/Log.h"
#include "platform/LocalGameService.h"
#include "platform/support/StoreHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using game::AuthTypeEnum;
using platform::Fault;
using platform::LeaderboardEntry;

// The tests drive the leaderboard over a local game service whose answers arrive when the harness
// settles. The first follows a score from AddScore to the service's board and the log, for several
// mixes of sign-in kind, authentication and fault. The other two call Show and listen to signals
// to learn which view was asked for. They change the sign-in kind after the leaderboard is built,
// and the next call must go by the new kind.
class LeaderboardTest : public ::testing::Test
{
protected:
    LeaderboardTest()
    {
        // The echo setting is shared by the whole process, so the destructor turns it back on for
        // later tests.
        engine::Log::SetEcho(false);
        engine::Log::ResetCounts();
    }
    ~LeaderboardTest() override { engine::Log::SetEcho(true); }

    platform::test::StoreHarness Harness;
    engine::Connections Subscriptions; // what the test listens to
};

TEST_F(LeaderboardTest, ScoreIsKeptOnlyForAnAuthenticatedGameServicePlayer)
{
    // The refused report differs from the last two rows: it leaves no entry but does log a line,
    // while those must leave neither.
    struct Case
    {
        const char* Name;
        AuthTypeEnum Kind;
        bool Authenticated;
        Fault ReportFault;
        std::vector<LeaderboardEntry> Kept;
        const char* Line; // null: nothing logged
    } cases[] = {
        {"game-service player",
         AuthTypeEnum::GOOGLE_PLAY,
         true,
         Fault::NONE,
         {{"Pilot", 5}},
         "[GameManager.OnAddScoreToLeaderBorad] Update Score Success"},
        {"report refused",
         AuthTypeEnum::GOOGLE_PLAY,
         true,
         Fault::FAIL,
         {},
         "[GameManager.OnAddScoreToLeaderBorad] Update Score Fail"},
        {"anonymous player", AuthTypeEnum::ANONYMOUS, true, Fault::NONE, {}, nullptr},
        {"game-service sign-in lapsed", AuthTypeEnum::GOOGLE_PLAY, false, Fault::NONE, {}, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // A store for each case, so the entry kept by the first row can't turn up in a later one.
        platform::test::StoreHarness harness;
        platform::LocalGameService service(
            *harness.Store, harness.Completions, "Pilot",
            platform::FaultPlan().Inject(platform::RequestKind::REPORT_SCORE, c.ReportFault));
        service.Initialise({});
        // The lapsed row skips this step: its player is marked as a game-service one, yet the
        // service has authenticated nobody.
        if (c.Authenticated)
        {
            service.Authenticate([](bool) {});
            harness.Settle();
        }
        game::PlayerAuth auth;
        auth.AuthType = c.Kind;
        game::Leaderboard leaderboard(service, service, auth, "levels");
        // Clears whatever the sign-in logged, so the count below covers the score report alone.
        engine::Log::ResetCounts();
        leaderboard.AddScore(5);
        harness.Settle();
        std::vector<LeaderboardEntry> kept;
        // Asks the service itself, not the leaderboard under test; the entries are there to
        // compare once the harness has settled.
        service.LoadScores("levels", 10,
                           [&](const std::vector<LeaderboardEntry>& entries) { kept = entries; });
        harness.Settle();
        EXPECT_EQ(kept, c.Kept);
        // Adding both levels lets one check serve success and failure, and makes a silent row
        // prove that neither was logged.
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::INFO) + engine::Log::Count(engine::LogLevel::ERROR),
                  c.Line ? 1u : 0u);
        if (c.Line)
        {
            EXPECT_EQ(engine::Log::LastLine(), c.Line);
        }
    }
}

TEST_F(LeaderboardTest, ViewOpensOnlyForAGameServicePlayer)
{
    // This service is never authenticated, so opening the view hangs on the kind of sign-in,
    // unlike keeping a score.
    platform::LocalGameService service(*Harness.Store, Harness.Completions, "Pilot");
    std::vector<std::string> opened;
    Subscriptions.Add(
        service.SignalShowLeaderboard.Connect([&](const std::string& id) { opened.push_back(id); }));
    game::PlayerAuth auth;
    game::Leaderboard leaderboard(service, service, auth, "levels");
    for (const AuthTypeEnum kind : {AuthTypeEnum::NONE, AuthTypeEnum::ANONYMOUS, AuthTypeEnum::GOOGLE_PLAY})
    {
        auth.AuthType = kind;
        leaderboard.Show();
    }
    // Three calls but one entry: the first two kinds opened nothing.
    EXPECT_EQ(opened, std::vector<std::string>{"levels"});
}

// The hosted store's board has every player's place: anyone opens the game's own view,
// and the game service is not asked for a view of its own.
TEST_F(LeaderboardTest, OnEveryonesBoardEveryPlayerOpensTheGamesView)
{
    // Reading gives no page at all, so the view must open without waiting for entries.
    struct EveryonesBoard final : platform::BoardReader
    {
        void ReadBoard(const std::string&, int, PageCallback) override {}
        bool IsEveryonesBoard() const override { return true; }
    } board;
    platform::LocalGameService service(*Harness.Store, Harness.Completions, "Pilot");
    std::vector<std::string> serviceViews;
    Subscriptions.Add(
        service.SignalShowLeaderboard.Connect([&](const std::string& id) { serviceViews.push_back(id); }));
    game::PlayerAuth auth;
    // The board takes the place of the service as second argument; the other tests pass the
    // service for both.
    game::Leaderboard leaderboard(service, board, auth, "levels");
    int gameViews = 0;
    Subscriptions.Add(leaderboard.SignalShowView.Connect([&] { ++gameViews; }));
    for (const AuthTypeEnum kind : {AuthTypeEnum::NONE, AuthTypeEnum::ANONYMOUS, AuthTypeEnum::GOOGLE_PLAY})
    {
        auth.AuthType = kind;
        EXPECT_TRUE(leaderboard.HasBoard());
        leaderboard.Show();
    }
    // One for each kind, the player who has not signed in included.
    EXPECT_EQ(gameViews, 3);
    EXPECT_TRUE(serviceViews.empty());
}

} // namespace
