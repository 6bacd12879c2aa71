/*
 * Drives the game service through sign-in, auth codes, score reports and board reads on an SQLite
 * store owned by the fixture's harness. Answers come through callbacks, so the fixture's helpers
 * issue a request, settle the harness and return the captured answer as a plain value. Services
 * built within one test share that store, which is how one player's scores reach another player's
 * board. Initialise has to come before Authenticate, and the auth code stays empty until
 * authentication has succeeded. Tests that pass a provider address cover sign-in over HTTP,
 * including a refusal and a port where nobody listens.
 */
#include "platform/LocalGameService.h"

#include "engine/core/Log.h"
#include "platform/SqliteCloudAuth.h"
#include "platform/support/ProviderPeer.h"
#include "platform/support/StoreHarness.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace
{
using platform::LeaderboardEntry;
using platform::LocalGameService;
using platform::test::StoreHarness;

class LocalGameServiceTest : public ::testing::Test
{
protected:
    // The echo switch is static and shared by the whole test process, so the destructor turns it
    // back on for the tests that follow.
    LocalGameServiceTest() { engine::Log::SetEcho(false); }
    ~LocalGameServiceTest() override { engine::Log::SetEcho(true); }

    bool Authenticate(LocalGameService& service)
    {
        // Empty means the callback has not run yet. That keeps a missing answer apart from an
        // answer of false: the first fails the expectation below, the second is simply returned.
        std::optional<bool> result;
        service.Authenticate([&](bool success) { result = success; });
        // An answer from a provider arrives from its own thread, some frames later.
        for (int frame = 0; frame < 500 && !result; ++frame)
        {
            // Settling runs before the sleep, so an answer from the local store costs no waiting.
            // With 500 rounds of 10 ms a provider has about five seconds to answer.
            Harness.Settle();
            if (!result)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(result.has_value());
        return result.value_or(false);
    }

    bool Report(LocalGameService& service, std::int64_t score, const std::string& leaderboard = "levels")
    {
        // One settle has to bring the answer. There is no polling as in Authenticate, because
        // scores are reported here only on services without a provider address.
        std::optional<bool> result;
        service.ReportScore(leaderboard, score, [&](bool success) { result = success; });
        Harness.Settle();
        EXPECT_TRUE(result.has_value());
        return result.value_or(false);
    }

    std::vector<LeaderboardEntry> Scores(LocalGameService& service, int maxEntries = 10,
                                         const std::string& leaderboard = "levels")
    {
        // Stays empty when the callback delivers no entries and also when it does not run, so an
        // empty return alone does not show that an answer came.
        std::vector<LeaderboardEntry> entries;
        service.LoadScores(leaderboard, maxEntries,
                           [&](const std::vector<LeaderboardEntry>& e) { entries = e; });
        Harness.Settle();
        return entries;
    }

    // As a fixture member it outlives the services, which the tests create as locals on its store
    // and completions.
    StoreHarness Harness;
};

TEST_F(LocalGameServiceTest, WithoutAPlayerNameThereIsNoAccount)
{
    // The third argument is the player name. Initialise is still called, so the empty name is the
    // only reason left for the refusals below.
    LocalGameService service(*Harness.Store, Harness.Completions, "");
    service.Initialise({});
    EXPECT_FALSE(Authenticate(service));
    EXPECT_FALSE(service.IsAuthenticated());
    EXPECT_EQ(service.ServerAuthCode(), "");
    EXPECT_FALSE(Report(service, 3));
    EXPECT_TRUE(Scores(service).empty());
}

TEST_F(LocalGameServiceTest, AuthenticationNeedsInitialise)
{
    LocalGameService service(*Harness.Store, Harness.Completions, "Ann");
    EXPECT_FALSE(Authenticate(service));
    // The same object is used again: a failed attempt must not block a later one.
    service.Initialise({});
    EXPECT_TRUE(Authenticate(service));
    EXPECT_TRUE(service.IsAuthenticated());
}

TEST_F(LocalGameServiceTest, ServerAuthCodeOnlyWhenAskedFor)
{
    LocalGameService asks(*Harness.Store, Harness.Completions, "Ann");
    asks.Initialise({.RequestServerAuthCode = true});
    EXPECT_EQ(asks.ServerAuthCode(), ""); // not yet authenticated
    ASSERT_TRUE(Authenticate(asks));
    EXPECT_EQ(asks.ServerAuthCode(), "local:Ann");

    LocalGameService doesNot(*Harness.Store, Harness.Completions, "Ann");
    doesNot.Initialise({.RequestServerAuthCode = false});
    ASSERT_TRUE(Authenticate(doesNot));
    EXPECT_EQ(doesNot.ServerAuthCode(), "");
}

TEST_F(LocalGameServiceTest, TheAuthCodeSignsTheSameCloudUserInEveryTime)
{
    LocalGameService service(*Harness.Store, Harness.Completions, "Ann");
    // Default options must include the request for an auth code, since both sign-ins below depend
    // on getting one.
    service.Initialise({});
    ASSERT_TRUE(Authenticate(service));
    platform::SqliteCloudAuth auth(*Harness.Store, Harness.Completions);
    std::vector<platform::CloudUser> users;
    for (int start = 0; start < 2; ++start)
        auth.SignInWithServerAuthCode(service.ServerAuthCode(), [&](const platform::AuthResult& r) {
            users.push_back(r.User.value());
        });
    Harness.Settle();
    // Both sign-ins were issued before the single settle. The assertion stops the test before
    // users[0] and users[1] are read if either callback did not run.
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0].Id, users[1].Id);
    EXPECT_EQ(users[0].DisplayName, "Ann");
}

TEST_F(LocalGameServiceTest, EachAuthenticationAsksTheProviderForAFreshCodeAndFailsWithoutOne)
{
    platform::test::ProviderPeer provider;
    LocalGameService service(*Harness.Store, Harness.Completions, "Ann", {}, provider.Url());
    service.Initialise({});
    ASSERT_TRUE(Authenticate(service));
    // Copied, because the next authentication replaces the code the service holds.
    const std::string first = service.ServerAuthCode();
    EXPECT_EQ(LocalGameService::AccountOf(first), "local:Ann");
    ASSERT_TRUE(Authenticate(service));
    EXPECT_NE(service.ServerAuthCode(), first);
    // Fetching a second code does not use up the first, which can still be exchanged for its
    // player.
    EXPECT_EQ(provider.Spend(first), "Ann");
    EXPECT_EQ(provider.Requests(), 2);

    // The service enters this loop signed in, so the first failure must also clear the earlier
    // sign-in and its code. Each answer costs one request, which takes the count from 2 to 4.
    for (const auto answer :
         {platform::test::ProviderPeer::Answer::REFUSAL, platform::test::ProviderPeer::Answer::NO_CODE})
    {
        provider.SetAnswer(answer);
        EXPECT_FALSE(Authenticate(service));
        EXPECT_FALSE(service.IsAuthenticated());
        EXPECT_EQ(service.ServerAuthCode(), "");
    }

    LocalGameService nobody(*Harness.Store, Harness.Completions, "", {}, provider.Url());
    nobody.Initialise({});
    EXPECT_FALSE(Authenticate(nobody));
    EXPECT_EQ(provider.Requests(), 4); // no account: the provider is not asked
}

TEST_F(LocalGameServiceTest, AProviderThatCannotBeReachedLeavesTheAccountSignedOut)
{
    // A loopback port bound a moment ago and closed again: nobody listens there.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    // Zero initialisation leaves the port at 0, which makes bind pick a free one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // Reads back the port that bind picked. This has to happen before close, while the descriptor
    // is still valid.
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    const int closedPort = ntohs(address.sin_port);
    LocalGameService service(*Harness.Store, Harness.Completions, "Ann", {},
                             "http://127.0.0.1:" + std::to_string(closedPort));
    service.Initialise({});
    EXPECT_FALSE(Authenticate(service));
    EXPECT_EQ(service.ServerAuthCode(), "");
}

TEST_F(LocalGameServiceTest, ASignedCodeStandsForTheAccountOfItsPlayer)
{
    using platform::test::ProviderPeer;
    // Builds the three dot-separated parts of a signed token: header, claims and a fixed signature
    // part.
    const auto code = [](const std::string& claims) {
        return ProviderPeer::Base64Url(R"({"alg":"RS256"})") + "." + ProviderPeer::Base64Url(claims) +
               ".c2ln";
    };
    // Where both columns are equal, AccountOf must hand the code back unchanged. A textual "sub"
    // claim becomes "local:" plus its value, so "Ann:B" gives "local:Ann:B" with its colon kept. A
    // fourth part disqualifies a token even though its claims name a player.
    const struct
    {
        std::string Code;
        std::string Account;
    } cases[] = {
        {"local:Ann", "local:Ann"},
        {code(R"({"sub":"Ann","jti":"1"})"), "local:Ann"},
        {code(R"({"sub":"Ann:B"})"), "local:Ann:B"},
        {code(R"({"jti":"1"})"), code(R"({"jti":"1"})")}, // no player
        {code(R"({"sub":7})"), code(R"({"sub":7})")},     // not a name
        {"e30.not base64!.c2ln", "e30.not base64!.c2ln"}, // not an ID token
        {code(R"({"sub":"Ann"})") + ".more", code(R"({"sub":"Ann"})") + ".more"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocalGameService::AccountOf(c.Code), c.Account) << c.Code;
}

TEST_F(LocalGameServiceTest, KeepsEachPlayersBestScorePerLeaderboard)
{
    LocalGameService ann(*Harness.Store, Harness.Completions, "Ann");
    LocalGameService bob(*Harness.Store, Harness.Completions, "Bob");
    for (LocalGameService* service : {&ann, &bob})
    {
        service->Initialise({});
        ASSERT_TRUE(Authenticate(*service));
    }
    EXPECT_TRUE(Report(ann, 3));
    EXPECT_TRUE(Report(ann, 1)); // a lower score is accepted but does not replace the best
    EXPECT_TRUE(Report(bob, 4));
    EXPECT_TRUE(Report(ann, 5));
    EXPECT_TRUE(Report(bob, 9, "other"));
    EXPECT_FALSE(Report(bob, 9, "")); // no leaderboard

    // Ann's 3, 1 and 5 come down to 5, ahead of Bob's 4. Bob's 9 belongs to "other" and must not
    // show up here.
    EXPECT_EQ(Scores(ann), (std::vector<LeaderboardEntry>{{"Ann", 5}, {"Bob", 4}}));
    EXPECT_EQ(Scores(ann, 1), (std::vector<LeaderboardEntry>{{"Ann", 5}}));
    EXPECT_EQ(Scores(bob, 10, "other"), (std::vector<LeaderboardEntry>{{"Bob", 9}}));

    // Scores outlive the run.
    Harness.Store.reset();
    // The old store is destroyed before the same file is opened again, so the scores below can
    // only come from disk. The services ann and bob were built on the old store and must not be
    // used from here on.
    Harness.Store = std::make_unique<platform::SqliteStore>(Harness.Folder.Path(), StoreHarness::FILE_NAME);
    LocalGameService later(*Harness.Store, Harness.Completions, "Ann");
    // This service was neither initialised nor authenticated: a player name is enough for reading
    // scores.
    EXPECT_EQ(Scores(later), (std::vector<LeaderboardEntry>{{"Ann", 5}, {"Bob", 4}}));
}

// The board the game's view reads: players level with each other share a rank, and the
// account's own place is found below the places asked for too.
TEST_F(LocalGameServiceTest, TheBoardRanksPlayersAndFindsTheOwnPlace)
{
    const std::pair<const char*, int> best[] = {{"Ann", 7}, {"Bob", 5}, {"Cid", 5}, {"Dee", 2}};
    for (const auto& [name, score] : best)
    {
        // Each player's service lives for one round only; the reported score stays behind in the
        // store.
        LocalGameService player(*Harness.Store, Harness.Completions, name);
        player.Initialise({});
        ASSERT_TRUE(Authenticate(player));
        ASSERT_TRUE(Report(player, score));
    }
    // A new service that has not signed in. Its own place is found by the player name alone.
    LocalGameService dee(*Harness.Store, Harness.Completions, "Dee");
    platform::BoardPage page;
    dee.ReadBoard("levels", 3, [&](const platform::BoardPage& read) { page = read; });
    Harness.Settle();
    using platform::BoardPlace;
    EXPECT_EQ(page.Top,
              (std::vector<BoardPlace>{{1, "Ann", 7, false}, {2, "Bob", 5, false}, {2, "Cid", 5, false}}));
    // Three players are ahead, so Dee is fourth. The rank shared by Bob and Cid uses up two
    // places, and 3 is not given out.
    EXPECT_EQ(page.Own, (BoardPlace{4, "Dee", 2, true}));
    EXPECT_FALSE(dee.IsEveryonesBoard());
}

TEST_F(LocalGameServiceTest, ShowLeaderboardAsksTheInGameView)
{
    LocalGameService service(*Harness.Store, Harness.Completions, "Ann");
    std::vector<std::string> shown;
    const engine::Connection listening =
        service.SignalShowLeaderboard.Connect([&](const std::string& id) { shown.push_back(id); });
    service.ShowLeaderboard("levels");
    // Nothing is settled first, so the signal has to fire inside ShowLeaderboard itself, and
    // without a sign-in.
    EXPECT_EQ(shown, std::vector<std::string>{"levels"});
}

} // namespace
