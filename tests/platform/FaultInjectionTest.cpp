// Every kind of request can be made to fail or be cancelled; the game's callbacks must
// then hear about it exactly once, on the main thread, and only when the frame drains
// the completion queue.
#include "engine/core/Log.h"
#include "platform/EmbeddedRewardedVideo.h"
#include "platform/LocalGameService.h"
#include "platform/SqliteCloudAuth.h"
#include "platform/SqliteCloudDatabase.h"
#include "platform/VideoPresenter.h"
#include "platform/support/StoreHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
using platform::Fault;
using platform::FaultPlan;
using platform::RequestKind;
using platform::RequestStatus;
using platform::test::StoreHarness;

// Collects what one request's callback reports. The test owns it, so a callback may still write to
// it after the backend that took the request has been destroyed. Thread starts as the id of no
// thread, so it can't match the main thread unless Record ran.
struct Outcome
{
    int Calls = 0;
    std::string Text; // what the callback was told
    std::thread::id Thread;

    void Record(std::string text)
    {
        ++Calls;
        Text = std::move(text);
        Thread = std::this_thread::get_id();
    }
};

// The error text counts only for a failure, so a cancelled request reads "cancelled" whatever its
// error holds, while an injected failure reads "failure: injected failure".
std::string _describe(RequestStatus status, const std::string& error)
{
    switch (status)
    {
    case RequestStatus::SUCCESS: return "success";
    case RequestStatus::FAILURE: return "failure: " + error;
    case RequestStatus::CANCELLED: return "cancelled";
    }
    return "?";
}

// A presenter that would finish every video at once, so that only an injected fault can
// make a show end otherwise.
struct FinishingPresenter : platform::VideoPresenter
{
    // Ends the video inside StartVideo, so the service gets its answer before StartVideo has
    // returned.
    void StartVideo(float, bool, EndCallback onEnd) override { onEnd(true); }
    void StopVideo() override {}
};

// Issues one request of the case's kind against the real backends built on harness.
using Issue = std::function<void(StoreHarness& harness, const FaultPlan& faults, Outcome& outcome)>;

struct Case
{
    RequestKind Kind;
    Fault Injected;
    const char* Expected;
};

// Picks the code that issues one request of the given kind. Each backend is a local of its lambda
// and is gone before the test flushes and drains, so the answer has to survive its service. A new
// kind with a callback needs a branch here and rows in the table.
Issue _issuer(RequestKind kind)
{
    switch (kind)
    {
    case RequestKind::READ:
        return [](StoreHarness& h, const FaultPlan& faults, Outcome& outcome) {
            platform::SqliteCloudDatabase database(*h.Store, h.Completions, faults);
            // Gives the read something to find. The plan holds a fault for READ alone in these
            // cases, so this write is not affected.
            database.SetValue("users/u1/Gold", 5);
            database.GetValue("users/u1/Gold", [&](const platform::DatabaseResult& r) {
                outcome.Record(_describe(r.Status, r.Error));
            });
        };
    case RequestKind::ANONYMOUS_SIGN_IN:
        return [](StoreHarness& h, const FaultPlan& faults, Outcome& outcome) {
            platform::SqliteCloudAuth auth(*h.Store, h.Completions, faults);
            auth.SignInAnonymously(
                [&](const platform::AuthResult& r) { outcome.Record(_describe(r.Status, r.Error)); });
        };
    case RequestKind::CREDENTIAL_SIGN_IN:
        return [](StoreHarness& h, const FaultPlan& faults, Outcome& outcome) {
            platform::SqliteCloudAuth auth(*h.Store, h.Completions, faults);
            auth.SignInWithServerAuthCode("local:Ann", [&](const platform::AuthResult& r) {
                outcome.Record(_describe(r.Status, r.Error));
            });
        };
    case RequestKind::AUTHENTICATE:
        return [](StoreHarness& h, const FaultPlan& faults, Outcome& outcome) {
            platform::LocalGameService service(*h.Store, h.Completions, "Ann", faults);
            service.Initialise({});
            service.Authenticate([&](bool success) { outcome.Record(success ? "true" : "false"); });
        };
    case RequestKind::REPORT_SCORE:
        return [](StoreHarness& h, const FaultPlan& faults, Outcome& outcome) {
            platform::LocalGameService service(*h.Store, h.Completions, "Ann", faults);
            service.Initialise({});
            service.Authenticate([](bool) {});
            // Delivers the sign-in first, so that the score is reported by a player already signed
            // in. Only the sign-in's empty callback can run in this drain, so outcome stays at
            // zero calls.
            h.Settle();
            service.ReportScore("levels", 3,
                                [&](bool success) { outcome.Record(success ? "true" : "false"); });
        };
    case RequestKind::AD_SHOW:
        return [](StoreHarness& h, const FaultPlan& faults, Outcome& outcome) {
            // Static so that it outlives each local service; it holds no state, so sharing it
            // between cases carries nothing over.
            static FinishingPresenter presenter;
            platform::EmbeddedRewardedVideo video(h.Completions, {}, faults);
            video.Initialise("test-game", true);
            video.SetPresenter(&presenter);
            video.Show("rewardedVideo", [&](platform::ShowResult result) {
                outcome.Record(result == platform::ShowResult::FINISHED  ? "FINISHED"
                               : result == platform::ShowResult::SKIPPED ? "SKIPPED"
                                                                         : "FAILED");
            });
            // In the case without a fault the video has already ended, so taking the presenter
            // away must not add a FAILED to the FINISHED.
            video.SetPresenter(nullptr);
        };
    // Writes take no callback here and have their own test below. The empty function returned for
    // them throws std::bad_function_call if it is called.
    case RequestKind::WRITE:
    case RequestKind::COUNT: break;
    }
    return {};
}

TEST(FaultInjection, EachKindReachesItsCallbackOnTheMainThreadAtTheNextDrain)
{
    // The echo setting is shared by the whole process. The checks below are all EXPECT, not
    // ASSERT, so a failed one still reaches the line that turns it back on.
    engine::Log::SetEcho(false);
    // Callbacks that take a bool can't tell a failure from a cancellation, so both give "false";
    // an ad show reports a cancellation as SKIPPED.
    const std::vector<Case> cases = {
        {RequestKind::READ, Fault::NONE, "success"},
        {RequestKind::READ, Fault::FAIL, "failure: injected failure"},
        {RequestKind::READ, Fault::CANCEL, "cancelled"},
        {RequestKind::ANONYMOUS_SIGN_IN, Fault::NONE, "success"},
        {RequestKind::ANONYMOUS_SIGN_IN, Fault::FAIL, "failure: injected failure"},
        {RequestKind::ANONYMOUS_SIGN_IN, Fault::CANCEL, "cancelled"},
        {RequestKind::CREDENTIAL_SIGN_IN, Fault::NONE, "success"},
        {RequestKind::CREDENTIAL_SIGN_IN, Fault::FAIL, "failure: injected failure"},
        {RequestKind::CREDENTIAL_SIGN_IN, Fault::CANCEL, "cancelled"},
        {RequestKind::AUTHENTICATE, Fault::NONE, "true"},
        {RequestKind::AUTHENTICATE, Fault::FAIL, "false"},
        {RequestKind::AUTHENTICATE, Fault::CANCEL, "false"},
        {RequestKind::REPORT_SCORE, Fault::NONE, "true"},
        {RequestKind::REPORT_SCORE, Fault::FAIL, "false"},
        {RequestKind::REPORT_SCORE, Fault::CANCEL, "false"},
        {RequestKind::AD_SHOW, Fault::NONE, "FINISHED"},
        {RequestKind::AD_SHOW, Fault::FAIL, "FAILED"},
        {RequestKind::AD_SHOW, Fault::CANCEL, "SKIPPED"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "kind " << static_cast<int>(c.Kind) << ", fault " << static_cast<int>(c.Injected));
        // The plan is filled before the harness and the backends receive it, and both get the same
        // one.
        FaultPlan faults;
        faults.Inject(c.Kind, c.Injected);
        faults.WorkerDelay = std::chrono::milliseconds(2);
        StoreHarness harness(faults);
        Outcome outcome;
        _issuer(c.Kind)(harness, faults, outcome);

        harness.Store->Flush(); // served, but not yet handed over
        EXPECT_EQ(outcome.Calls, 0);
        harness.Completions.DrainCompletions();
        EXPECT_EQ(outcome.Calls, 1);
        EXPECT_EQ(outcome.Text, c.Expected);
        EXPECT_EQ(outcome.Thread, std::this_thread::get_id());
        harness.Settle();
        EXPECT_EQ(outcome.Calls, 1); // never a second answer
    }
    engine::Log::SetEcho(true);
}

TEST(FaultInjection, FailedOrCancelledWriteIsLoggedAndWritesNothing)
{
    engine::Log::SetEcho(false);
    for (Fault fault : {Fault::FAIL, Fault::CANCEL})
    {
        FaultPlan faults;
        faults.Inject(RequestKind::WRITE, fault);
        StoreHarness harness(faults);
        platform::SqliteCloudDatabase database(*harness.Store, harness.Completions, faults);
        engine::Log::ResetCounts();
        database.SetValue("users/u1/Gold", 5);
        database.SetRawJson("users/u1/Life", "2");
        // Starts with a value so that the check for nullopt fails if the callback never runs.
        // Reading the parent node covers Gold and Life at once.
        std::optional<std::string> value = "unread";
        database.GetValue("users/u1", [&](const platform::DatabaseResult& r) { value = r.RawJson; });
        harness.Settle();
        // One error for each of the two writes; the counts were reset just before them.
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 2u);
        EXPECT_EQ(value, std::nullopt);
    }
    engine::Log::SetEcho(true);
}

} // namespace
