/*
 * Checks the two-step sign-in, in which the game service authenticates the account and the cloud
 * then signs in with its credential. Attempt() drives both steps on an OnlineRun and collects what
 * the signal reported, while the tests compare the log, the stored record and the cloud user.
 * Faults injected into either step, or an empty account name, must end in a single false.
 */
#include "game/online/GooglePlayAuth.h"

#include "game/online/support/OnlineRun.h"

#include "engine/core/Log.h"
#include "platform/support/TempFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using game::AuthTypeEnum;
using game::GooglePlayAuth;
using game::PlayerAuth;
using game::test::OnlineRun;
using game::test::RunOptions;
using platform::Fault;
using platform::RequestKind;

class GooglePlayAuthTest : public ::testing::Test
{
protected:
    GooglePlayAuthTest()
    {
        engine::Log::SetEcho(false);
        engine::Log::ResetCounts();
    }
    ~GooglePlayAuthTest() override { engine::Log::SetEcho(true); }

    // Settle() repeats until no completion is left, so the cloud sign-in that starts from the game
    // service's answer is also finished before the results are returned.
    std::vector<bool> Attempt(OnlineRun& run)
    {
        std::vector<bool> results;
        GooglePlayAuth auth(game::GameSession::Current(), run.GameService, run.Auth);
        Subscriptions.Add(
            auth.SignalHasAuthSucceed.Connect([&](bool success) { results.push_back(success); }));
        auth.Auth();
        run.Settle();
        return results;
    }
    engine::Connections Subscriptions; // what the test listens to
};

TEST_F(GooglePlayAuthTest, AccountSignsInToTheCloudAndIsRemembered)
{
    platform::test::TempFolder folder;
    RunOptions options;
    // The default is an empty name, which means no account, so a successful run has to set one.
    options.GameServiceUser = "Pilot";
    OnlineRun run(folder.Path(), options);
    EXPECT_EQ(Attempt(run), std::vector<bool>{true});
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 0u) << "a normal start logs no error";
    ASSERT_TRUE(run.Auth.CurrentUser());
    EXPECT_EQ(engine::Log::LastLine(), "[GooglePlayAuth.Auth] User signed in successfully: Pilot (" +
                                           run.Auth.CurrentUser()->Id + ")");
    EXPECT_EQ(PlayerAuth::Load(run.Folder).AuthType, AuthTypeEnum::GOOGLE_PLAY);
    // The same account gives the same cloud user on every attempt.
    const std::string id = run.Auth.CurrentUser()->Id;
    // The same run is used again, so the second attempt works on the store that already knows this
    // account.
    EXPECT_EQ(Attempt(run), std::vector<bool>{true});
    EXPECT_EQ(run.Auth.CurrentUser()->Id, id);
}

TEST_F(GooglePlayAuthTest, EveryFailureSignalsFalseOnceAndWritesNoFile)
{
    struct Case
    {
        const char* Name;
        const char* Account;
        // COUNT stands for no request at all: the row then fails through its empty account alone
        // and nothing is injected.
        RequestKind Kind;
        Fault Injected;
        std::size_t Errors;   // a missing account is no error: the login decides what it means
        const char* LastLine; // the one that says why
    } cases[] = {
        {"no game-service account", "", RequestKind::COUNT, Fault::NONE, 0,
         "[GooglePlayAuth.Auth] Authenticate to GooglePlay success:False"},
        {"authentication refused", "Pilot", RequestKind::AUTHENTICATE, Fault::FAIL, 0,
         "[GooglePlayAuth.Auth] Authenticate to GooglePlay success:False"},
        {"credential sign-in failed", "Pilot", RequestKind::CREDENTIAL_SIGN_IN, Fault::FAIL, 1,
         "[GooglePlayAuth.Auth] The credential sign-in request failed: injected failure"},
        {"credential sign-in cancelled", "Pilot", RequestKind::CREDENTIAL_SIGN_IN, Fault::CANCEL, 1,
         "[GooglePlayAuth.Auth] The credential sign-in request was cancelled"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // A fresh folder for each row keeps users and files of one case out of the next. Declared
        // before the run, it is destroyed after it, when the store in it is no longer in use.
        platform::test::TempFolder folder;
        RunOptions options;
        options.GameServiceUser = c.Account;
        // Faults go in before the run is built, because its constructor hands the plan to the
        // faulty backends.
        if (c.Kind != RequestKind::COUNT)
            options.Faults.Inject(c.Kind, c.Injected);
        OnlineRun run(folder.Path(), options);
        engine::Log::ResetCounts();
        EXPECT_EQ(Attempt(run), std::vector<bool>{false});
        // A refusal by the game service logs no error, while a failed or cancelled credential
        // request logs exactly one.
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), c.Errors);
        EXPECT_EQ(engine::Log::LastLine(), c.LastLine);
        EXPECT_FALSE(run.Folder.Exists("playerAuth.json"));
        // CurrentUser() looks at both the clean and the faulty backend, so an empty result means
        // neither was left with a user.
        EXPECT_FALSE(run.Auth.CurrentUser());
    }
}

} // namespace
