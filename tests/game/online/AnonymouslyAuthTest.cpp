/*
 * Runs the anonymous sign-in against embedded backends in a temporary folder and checks success, a
 * failed or cancelled request, and an attempt destroyed before its answer. A test builds an
 * OnlineRun, connects to SignalHasAuthSucceed, calls Auth() and then Settle(), which delivers the
 * queued answer. The outcome is read from the signal, the log and the stored sign-in record.
 */
#include "game/online/AnonymouslyAuth.h"

#include "game/online/support/OnlineRun.h"

#include "engine/core/Log.h"
#include "platform/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using game::AnonymouslyAuth;
using game::AuthTypeEnum;
using game::PlayerAuth;
using game::test::OnlineRun;
using game::test::RunOptions;
using platform::Fault;
using platform::RequestKind;

class AnonymouslyAuthTest : public ::testing::Test
{
protected:
    AnonymouslyAuthTest()
    {
        // The log's state is shared by the whole process: counts left by an earlier test would
        // spoil the exact comparisons, and the destructor turns the echo back on for later ones.
        engine::Log::SetEcho(false);
        engine::Log::ResetCounts();
    }
    ~AnonymouslyAuthTest() override { engine::Log::SetEcho(true); }

    // Results of one attempt on a run with these faults.
    std::vector<bool> Attempt(OnlineRun& run)
    {
        std::vector<bool> results;
        // The attempt is local, so Settle() has to run before the return; an answer that comes
        // after its destruction is dropped.
        AnonymouslyAuth auth(game::GameSession::Current(), run.Auth);
        Subscriptions.Add(
            auth.SignalHasAuthSucceed.Connect([&](bool success) { results.push_back(success); }));
        auth.Auth();
        run.Settle();
        return results;
    }

    platform::test::TempFolder m_folder;
    engine::Connections Subscriptions; // what the test listens to
};

TEST_F(AnonymouslyAuthTest, SuccessIsRememberedInTheLocalFileBeforeTheSignal)
{
    OnlineRun run(m_folder.Path());
    AnonymouslyAuth auth(game::GameSession::Current(), run.Auth);
    AuthTypeEnum storedWhenSignalled = AuthTypeEnum::NONE;
    int calls = 0;
    Subscriptions.Add(auth.SignalHasAuthSucceed.Connect([&](bool success) {
        ++calls;
        EXPECT_TRUE(success);
        // Loaded from the folder inside the handler, since a read after Settle() could not tell
        // whether the file was written before or after the signal.
        storedWhenSignalled = PlayerAuth::Load(run.Folder).AuthType;
    }));
    auth.Auth();
    run.Settle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(storedWhenSignalled, AuthTypeEnum::ANONYMOUS);
    EXPECT_EQ(engine::Log::LastLine(),
              "[AnonymouslyAuth.Auth] User signed in successfully:  (" + run.Auth.CurrentUser()->Id + ")");
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 0u);
}

TEST_F(AnonymouslyAuthTest, FailedOrCancelledSignInSignalsFalseOnceAndWritesNoFile)
{
    struct Case
    {
        Fault Injected;
        const char* Line;
    } cases[] = {
        {Fault::FAIL, "[AnonymouslyAuth.Auth] The anonymous sign-in request failed: injected failure"},
        {Fault::CANCEL, "[AnonymouslyAuth.Auth] The anonymous sign-in request was cancelled"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Line);
        platform::test::TempFolder folder;
        RunOptions options;
        options.Faults.Inject(RequestKind::ANONYMOUS_SIGN_IN, c.Injected);
        OnlineRun run(folder.Path(), options);
        // Reset once the run is built, so only this attempt's errors count and the second case
        // doesn't inherit the first one's.
        engine::Log::ResetCounts();
        EXPECT_EQ(Attempt(run), std::vector<bool>{false});
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 1u);
        EXPECT_EQ(engine::Log::LastLine(), c.Line);
        EXPECT_FALSE(run.Folder.Exists("playerAuth.json"));
        EXPECT_EQ(PlayerAuth::Instance().AuthType, AuthTypeEnum::NONE);
    }
}

TEST_F(AnonymouslyAuthTest, AnswerAfterTheAttemptIsGoneIsDropped)
{
    OnlineRun run(m_folder.Path());
    int calls = 0;
    {
        auto auth = std::make_unique<AnonymouslyAuth>(game::GameSession::Current(), run.Auth);
        Subscriptions.Add(auth->SignalHasAuthSucceed.Connect([&](bool) { ++calls; }));
        // The request is queued here and the attempt dies at the closing brace, before Settle()
        // serves it.
        auth->Auth();
    }
    run.Settle();
    EXPECT_EQ(calls, 0);
    // No file either: the late answer has no effect at all, not merely no signal.
    EXPECT_FALSE(run.Folder.Exists("playerAuth.json"));
}

} // namespace
