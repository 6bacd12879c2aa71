/*
 * Takes a game service backed by the local SQLite store through its use: initialise, authenticate,
 * report and load scores, and hand out a code for the cloud sign-in. The player name given to the
 * constructor is the account, and without one authentication and reports fail. Initialise has to
 * come before Authenticate, and the code stays empty until authentication has succeeded. Answers
 * arrive through callbacks, so the fixture's helpers settle the harness and return them as plain
 * values. Codes are checked from both ends: the text the service builds, and the account AccountOf
 * reads out of such a text.
 */
#include "platform/LocalGameService.h"

#include "engine/core/Log.h"
#include "platform/SqliteCloudAuth.h"
#include "platform/support/CloudPeer.h"
#include "platform/support/StoreHarness.h"

#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace
{
using platform::LeaderboardEntry;
using platform::LocalGameService;
using platform::test::StoreHarness;

class LocalGameServiceTest : public ::testing::Test
{
protected:
    LocalGameServiceTest() { engine::Log::SetEcho(false); }
    ~LocalGameServiceTest() override { engine::Log::SetEcho(true); }

    bool Authenticate(LocalGameService& service)
    {
        // The optional tells a callback that said false from one that never came; the second case
        // fails the test, and the caller still gets false.
        std::optional<bool> result;
        service.Authenticate([&](bool success) { result = success; });
        Harness.Settle();
        EXPECT_TRUE(result.has_value());
        return result.value_or(false);
    }

    // True means that the score was accepted, not that it became the player's best.
    bool Report(LocalGameService& service, std::int64_t score, const std::string& leaderboard = "levels")
    {
        std::optional<bool> result;
        service.ReportScore(leaderboard, score, [&](bool success) { result = success; });
        Harness.Settle();
        EXPECT_TRUE(result.has_value());
        return result.value_or(false);
    }

    // Entries keep the order the service gave them, so comparing whole vectors checks the ranking
    // as well as names and scores.
    std::vector<LeaderboardEntry> Scores(LocalGameService& service, int maxEntries = 10,
                                         const std::string& leaderboard = "levels")
    {
        std::vector<LeaderboardEntry> entries;
        service.LoadScores(leaderboard, maxEntries,
                           [&](const std::vector<LeaderboardEntry>& e) { entries = e; });
        Harness.Settle();
        return entries;
    }

    StoreHarness Harness;
};

TEST_F(LocalGameServiceTest, WithoutAPlayerNameThereIsNoAccount)
{
    LocalGameService service(*Harness.Store, Harness.Completions, "");
    // Initialise is called all the same, so that the empty name alone accounts for the failures
    // below.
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
    // The same object is tried again after Initialise: an early failure must not stick.
    EXPECT_FALSE(Authenticate(service));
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

    // Same player and same store as above, so only the flag can account for the empty code.
    LocalGameService doesNot(*Harness.Store, Harness.Completions, "Ann");
    doesNot.Initialise({.RequestServerAuthCode = false});
    ASSERT_TRUE(Authenticate(doesNot));
    EXPECT_EQ(doesNot.ServerAuthCode(), "");
}

TEST_F(LocalGameServiceTest, TheAuthCodeSignsTheSameCloudUserInEveryTime)
{
    LocalGameService service(*Harness.Store, Harness.Completions, "Ann");
    // The default options ask for a code; with an empty one the sign-ins below would fail.
    service.Initialise({});
    ASSERT_TRUE(Authenticate(service));
    platform::SqliteCloudAuth auth(*Harness.Store, Harness.Completions);
    std::vector<platform::CloudUser> users;
    // Both sign-ins are issued before anything is waited for, so the second has to find the user
    // that the first creates.
    for (int start = 0; start < 2; ++start)
        auth.SignInWithServerAuthCode(service.ServerAuthCode(), [&](const platform::AuthResult& r) {
            // value() throws when there is no user, so a failed sign-in cannot end up in the list.
            users.push_back(r.User.value());
        });
    Harness.Settle();
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0].Id, users[1].Id);
    EXPECT_EQ(users[0].DisplayName, "Ann");
}

TEST_F(LocalGameServiceTest, GivenTheSharedKeyTheCodeCarriesAnExpiryAndItsSignature)
{
    LocalGameService service(*Harness.Store, Harness.Completions, "Ann", {}, "shared-key");
    service.Initialise({});
    ASSERT_TRUE(Authenticate(service));
    const std::string code = service.ServerAuthCode();
    // The code is taken apart from the right because a player name may hold colons itself. The
    // last colon starts the signature, the one before it the expiry.
    const std::size_t signatureColon = code.rfind(':');
    const std::size_t expiryColon = code.rfind(':', signatureColon - 1);
    ASSERT_EQ(code.substr(0, expiryColon), "local:Ann");
    const long long expiry = std::stoll(code.substr(expiryColon + 1, signatureColon - expiryColon - 1));
    const long long now = std::time(nullptr);
    EXPECT_GT(expiry, now);
    // The clock is read after the code was built, so time spent in between moves the expiry away
    // from this upper bound. The extra second is slack for rounding.
    EXPECT_LE(expiry, now + LocalGameService::CODE_LIFETIME_S + 1);
    // The signature covers all the text before its colon, so a changed expiry no longer matches
    // it.
    EXPECT_EQ(code.substr(signatureColon + 1),
              platform::test::CloudPeer::HmacHex("shared-key", code.substr(0, signatureColon)));
}

TEST_F(LocalGameServiceTest, ASignedCodeStandsForTheSameAccountAsItsUnsignedForm)
{
    // AccountOf is static and gets no key, so it can judge only the form of a signature, not
    // whether it is right. A row of 64 equal hex digits is enough here.
    const std::string signature(64, 'a');
    // Expiry and signature are cut off together, and only if both have the right form and the code
    // starts with "local:". The third case shows that a name with a colon keeps it: "local:Ann:B"
    // comes back whole.
    const struct
    {
        std::string Code;
        std::string Account;
    } cases[] = {
        {"local:Ann", "local:Ann"},
        {"local:Ann:1767000000:" + signature, "local:Ann"},
        {"local:Ann:B:1767000000:" + signature, "local:Ann:B"},
        {"local:Ann:soon:" + signature, "local:Ann:soon:" + signature}, // no expiry: not signed
        {"local:Ann:1767000000:xyz", "local:Ann:1767000000:xyz"},       // no signature
        {"other:Ann:1767000000:" + signature, "other:Ann:1767000000:" + signature},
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

    // Ann reported 3, 1 and 5, which leaves one entry with 5, ahead of Bob's 4. Bob's 9 went to
    // "other" and must not show up here.
    EXPECT_EQ(Scores(ann), (std::vector<LeaderboardEntry>{{"Ann", 5}, {"Bob", 4}}));
    // The limit applies after the ranking: Bob's 4 was reported before Ann's 5, yet it is the one
    // dropped.
    EXPECT_EQ(Scores(ann, 1), (std::vector<LeaderboardEntry>{{"Ann", 5}}));
    EXPECT_EQ(Scores(bob, 10, "other"), (std::vector<LeaderboardEntry>{{"Bob", 9}}));

    // Scores outlive the run.
    Harness.Store.reset();
    // The services ann and bob were built on the old store and must not be used from here on.
    Harness.Store = std::make_unique<platform::SqliteStore>(Harness.Folder.Path(), StoreHarness::FILE_NAME);
    // This service is neither initialised nor authenticated; loading scores needs neither.
    LocalGameService later(*Harness.Store, Harness.Completions, "Ann");
    EXPECT_EQ(Scores(later), (std::vector<LeaderboardEntry>{{"Ann", 5}, {"Bob", 4}}));
}

TEST_F(LocalGameServiceTest, ShowLeaderboardAsksTheInGameView)
{
    LocalGameService service(*Harness.Store, Harness.Completions, "Ann");
    std::vector<std::string> shown;
    const engine::Connection listening =
        service.SignalShowLeaderboard.Connect([&](const std::string& id) { shown.push_back(id); });
    // Nothing is settled before the check, so the signal must reach its listeners within this
    // call. It needs no sign-in either.
    service.ShowLeaderboard("levels");
    EXPECT_EQ(shown, std::vector<std::string>{"levels"});
}

} // namespace
