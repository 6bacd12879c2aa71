// The hosted store's client against a loopback peer that speaks the service's protocol:
// sign-in and renewal, writes in issue order, the service going away (writes wait in the
// queue, reads come from the last known copy), coming back (the queue drains in order,
// nothing twice), and restarts and kills with writes still waiting.
#include "platform/HttpCloudAuth.h"
#include "platform/HttpCloudDatabase.h"

#include "engine/core/Log.h"
#include "platform/CloudSession.h"
#include "platform/LocalGameService.h"
#include "platform/SerialWorker.h"
#include "platform/support/CloudPeer.h"
#include "platform/support/SilentService.h"
#include "platform/support/StoreHarness.h"

#include <csignal>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
using platform::AuthResult;
using platform::CloudSession;
using platform::DatabaseResult;
using platform::HttpCloudAuth;
using platform::HttpCloudDatabase;
using platform::RequestStatus;
using platform::test::CloudPeer;
using platform::test::SilentService;
using platform::test::StoreHarness;
using Json = nlohmann::json;

// One start of the game against the peer at url: the store's file, the network's worker,
// the session, the sign-in and the database, over the harness's folder.
struct Start
{
    // Members are built in declaration order, not in the order written here: the network's worker
    // and the session exist before the sign-in and the database that are given them. The
    // credentials file goes in the harness's folder, so a later Start over the same harness finds
    // what this one stored.
    Start(StoreHarness& harness, const std::string& url)
        : Harness(harness), Session(std::make_shared<CloudSession>(url, harness.Folder.Path() + "/" +
                                                                            CloudSession::CREDENTIALS_FILE)),
          Auth(Network, harness.Completions, Session),
          Database(*harness.Store, Network, harness.Completions, Session)
    {}

    // Waits for both workers to serve every request so far, then runs the frame's drain.
    std::size_t Settle()
    {
        // The network's worker is flushed before the harness settles, so answers it has queued by
        // then are delivered by the drain in the same call.
        Network.Flush();
        return Harness.Settle();
    }

    // The callback writes into a local by reference, so it has to run inside Settle, before this
    // method returns. A callback that had not run would leave the default AuthResult for the
    // caller to check.
    AuthResult SignIn()
    {
        AuthResult result;
        Auth.SignInAnonymously([&](const AuthResult& r) { result = r; });
        Settle();
        return result;
    }
    // Works as SignIn does, but hands back the whole result, so that tests of failed reads can
    // look at Status and Error.
    DatabaseResult Read(const std::string& path)
    {
        DatabaseResult result;
        Database.GetValue(path, [&](const DatabaseResult& r) { result = r; });
        Settle();
        return result;
    }
    // A failed read marks the test as failed but does not stop it. A node without a value becomes
    // a null Json, which lets tests compare an absent node with nullptr or Json().
    Json ReadJson(const std::string& path)
    {
        const DatabaseResult result = Read(path);
        EXPECT_EQ(result.Status, RequestStatus::SUCCESS) << result.Error;
        return result.RawJson ? Json::parse(*result.RawJson) : Json();
    }

    // The database is built on *Harness.Store, so the store may be replaced or closed only once
    // this Start is gone; Restart and the tests that reset the store by hand keep to that order.
    StoreHarness& Harness;
    platform::SerialWorker Network; // stops after the database has sent its last writes
    // One session is handed to both the sign-in and the database, which is how a database call
    // needs no token or user from the test.
    std::shared_ptr<CloudSession> Session;
    HttpCloudAuth Auth;
    HttpCloudDatabase Database;
};

// GoogleTest builds a new fixture for each test, so the peer's counters and the harness's folder
// start afresh there, while several Starts inside one test share both. That sharing is what makes
// a restart testable.
class HttpCloudTest : public ::testing::Test
{
protected:
    HttpCloudTest()
    {
        engine::Log::SetEcho(false);
        engine::Log::SetFile(LogPath());
    }
    ~HttpCloudTest() override
    {
        // The log lets go of its file here because the file lies in the harness's folder, and
        // Harness is destroyed after this body has run.
        engine::Log::SetFile({});
        engine::Log::SetEcho(true);
    }

    std::string LogPath() const { return Harness.Folder.Path() + "/test.log"; }
    std::string LogText() const
    {
        std::ifstream file(LogPath());
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // The next start: the last one's objects are gone (as after a kill: nothing more is
    // sent), and a new store opens the same file.
    void Restart(std::unique_ptr<Start>& start)
    {
        // The old start is destroyed before the store it was built on is replaced. The credentials
        // and the store's file stay in the folder, and the peer keeps its state, so what the new
        // start knows comes from disk or from the peer.
        start.reset();
        Harness.Store =
            std::make_unique<platform::SqliteStore>(Harness.Folder.Path(), StoreHarness::FILE_NAME);
        // The new start talks to the fixture's Peer, whatever address the previous one was given.
        start = std::make_unique<Start>(Harness, Peer.Url());
    }

    // Every write the peer applied had a larger number than the one before from the same
    // client, and the values arrived in the order given.
    void ExpectAppliedInOrder(const std::vector<std::pair<std::string, Json>>& expected)
    {
        // The sizes are compared first because the loop indexes both lists. ASSERT_EQ leaves only
        // this helper, so the calling test still runs on after a mismatch.
        const std::vector<CloudPeer::AppliedWrite> applied = Peer.Applied();
        ASSERT_EQ(applied.size(), expected.size());
        for (std::size_t i = 0; i < applied.size(); ++i)
        {
            EXPECT_EQ(applied[i].Path, expected[i].first) << i;
            EXPECT_EQ(applied[i].Value, expected[i].second) << i;
            if (i > 0)
            {
                // The client's identity has to survive restarts: writes sent by different Starts
                // in one test are compared with the first one's ClientId.
                EXPECT_EQ(applied[i].ClientId, applied[0].ClientId);
                // Numbers must rise strictly but may leave gaps: 1, 2, 5 passes, while 1, 2, 2
                // fails.
                EXPECT_GT(applied[i].Seq, applied[i - 1].Seq);
            }
        }
    }

    // The peer's list of applied writes covers the whole test, so expected lists must include
    // writes made before a restart or an outage.
    CloudPeer Peer;
    StoreHarness Harness;
};

TEST_F(HttpCloudTest, AnonymousSignInKeepsItsUserAcrossStartsAndItsSecretsPrivate)
{
    auto start = std::make_unique<Start>(Harness, Peer.Url());
    const AuthResult first = start->SignIn();
    ASSERT_EQ(first.Status, RequestStatus::SUCCESS) << first.Error;
    EXPECT_EQ(start->Auth.CurrentUser()->Id, first.User->Id);
    Restart(start);
    const AuthResult second = start->SignIn();
    ASSERT_EQ(second.Status, RequestStatus::SUCCESS) << second.Error;
    EXPECT_EQ(second.User->Id, first.User->Id);

    const std::string credentials = Harness.Folder.Path() + "/" + CloudSession::CREDENTIALS_FILE;
    // The word struct is needed because stat is also the name of the function called below.
    struct stat info
    {};
    ASSERT_EQ(stat(credentials.c_str(), &info), 0);
    // The mask drops the file type bits from st_mode. What remains must be 0600: the owner may
    // read and write, group and others may do nothing.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::ifstream file(credentials);
    const Json stored = Json::parse(file);
    const std::string secret = stored["deviceSecret"];
    const std::string refresh = stored["anonymous"]["refreshToken"];
    EXPECT_GE(secret.size(), 32u);
    EXPECT_FALSE(refresh.empty());
    // The fixture sends the log to a file for the sake of checks like this: neither secret may
    // turn up in what the two sign-ins logged.
    EXPECT_EQ(LogText().find(secret), std::string::npos);
    EXPECT_EQ(LogText().find(refresh), std::string::npos);
}

TEST_F(HttpCloudTest, TheProvidersCodeSignsItsPlayerInOnceAndEachAuthenticationBringsAFreshOne)
{
    platform::test::ProviderPeer provider;
    // A peer of its own replaces the fixture's here, since this one has to be built with the
    // provider whose codes it accepts.
    CloudPeer peer(&provider);
    Start start(Harness, peer.Url());
    platform::LocalGameService service(*Harness.Store, Harness.Completions, "Ann", {}, provider.Url());
    service.Initialise({});
    const auto signIn = [&](const std::string& code) {
        AuthResult result;
        start.Auth.SignInWithServerAuthCode(code, [&](const AuthResult& r) { result = r; });
        start.Settle();
        return result;
    };
    // The answer may take several frames, so this polls up to 500 times with 10 ms between, at
    // least 5 seconds in all before giving up. The optional tells "no answer yet" from an answer
    // of false; both end up as false for the caller.
    const auto authenticate = [&] {
        std::optional<bool> authenticated;
        service.Authenticate([&](bool success) { authenticated = success; });
        for (int wait = 0; wait < 500 && !authenticated; ++wait)
        {
            start.Settle();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return authenticated.value_or(false);
    };
    ASSERT_TRUE(authenticate());
    const std::string code = service.ServerAuthCode();
    const AuthResult first = signIn(code);
    ASSERT_EQ(first.Status, RequestStatus::SUCCESS) << first.Error;
    // The name was given to the local game service, so finding it here shows that it travelled
    // with the code through the provider to the signed-in user.
    EXPECT_EQ(first.User->DisplayName, "Ann");

    const AuthResult replayed = signIn(code);
    EXPECT_EQ(replayed.Status, RequestStatus::FAILURE);
    // A refused code is a real answer from the service. Counting it as offline would blur a
    // rejected sign-in with a lost connection.
    EXPECT_FALSE(start.Auth.IsOffline());

    ASSERT_TRUE(authenticate());
    EXPECT_NE(service.ServerAuthCode(), code);
    const AuthResult again = signIn(service.ServerAuthCode());
    ASSERT_EQ(again.Status, RequestStatus::SUCCESS) << again.Error;
    // A different code for the same player must lead to the same user, or progress stored under
    // the user's id would be out of reach after the next sign-in.
    EXPECT_EQ(again.User->Id, first.User->Id);
}

TEST_F(HttpCloudTest, AnExpiredAccessTokenIsRefreshedOnceAndTheRequestSentAgain)
{
    Start start(Harness, Peer.Url());
    const std::string userPath = "users/" + start.SignIn().User->Id;
    // Expiry happens on the peer's side alone, so the client still believes in its token and
    // learns otherwise from the refusal of its next request.
    Peer.ExpireAccessTokens();
    start.Database.SetValue(userPath + "/Gold", 12);
    start.Settle();
    EXPECT_EQ(Peer.Refreshes(), 1);
    EXPECT_EQ(Peer.Node(userPath + "/Gold"), 12);
    EXPECT_EQ(start.ReadJson(userPath + "/Gold"), 12);
    // The count stays at 1 after the read as well: the renewed token was kept for later requests.
    EXPECT_EQ(Peer.Refreshes(), 1);
}

TEST_F(HttpCloudTest, AnAccessTokenIsRenewedBeforeItsLifeRunsOutNotOnlyAfterARefusal)
{
    // The life has to be set before the sign-in, which is where the client receives its token. One
    // second lets the 1200 ms sleep below run past it.
    Peer.SetExpiresIn(1);
    Start start(Harness, Peer.Url());
    const std::string userPath = "users/" + start.SignIn().User->Id;
    std::this_thread::sleep_for(std::chrono::milliseconds(1200)); // past the token's life
    Peer.ExpireAccessTokens();                                    // the service's clock says so too
    start.Database.SetValue(userPath + "/Gold", 12);
    start.Settle();
    EXPECT_EQ(Peer.Refreshes(), 1);
    // This separates renewal ahead of time from renewal after a refusal: the peer has expired the
    // old token, so sending it even once would be counted here.
    EXPECT_EQ(Peer.Unauthorised(), 0);
    EXPECT_EQ(Peer.Node(userPath + "/Gold"), 12);
}

TEST_F(HttpCloudTest, AnAccessTokenNearTheEndOfItsLifeIsRenewedBeforeTheRequest)
{
    Peer.SetExpiresIn(1);
    Start start(Harness, Peer.Url());
    const std::string userPath = "users/" + start.SignIn().User->Id;
    start.Database.SetValue(userPath + "/Gold", 1);
    start.Settle();
    // A client that renewed with a margin as long as the token's whole life would already show a
    // refresh at this point.
    EXPECT_EQ(Peer.Refreshes(), 0); // still young
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    // The peer would still take the old token: only the client's own clock renews it.
    start.Database.SetValue(userPath + "/Gold", 2);
    start.Settle();
    EXPECT_EQ(Peer.Refreshes(), 1);
    EXPECT_EQ(Peer.Node(userPath + "/Gold"), 2);
}

TEST_F(HttpCloudTest, WritesLandInIssueOrderEachOnceWithIncreasingNumbers)
{
    Start start(Harness, Peer.Url());
    const std::string userPath = "users/" + start.SignIn().User->Id;
    start.Database.SetRawJson(userPath, R"({"CurrLevel":0,"Gold":0})");
    start.Database.SetValue(userPath + "/CurrLevel", 1);
    start.Database.SetValue(userPath + "/Gold", 40);
    start.Database.SetValue(userPath + "/CurrLevel", 2);
    start.Settle();
    // Both values of CurrLevel are expected, 1 and then 2: writes to the same path are sent one by
    // one and not merged into the latest.
    ExpectAppliedInOrder({{userPath, Json{{"CurrLevel", 0}, {"Gold", 0}}},
                          {userPath + "/CurrLevel", 1},
                          {userPath + "/Gold", 40},
                          {userPath + "/CurrLevel", 2}});
    EXPECT_EQ(start.ReadJson(userPath), (Json{{"CurrLevel", 2}, {"Gold", 40}}));
    EXPECT_FALSE(start.Database.HasPendingWrites());
}

TEST_F(HttpCloudTest, WhileTheServiceIsDownWritesWaitAndReadsComeFromTheLastCopyThenDrainInOrder)
{
    Start start(Harness, Peer.Url());
    const std::string userPath = "users/" + start.SignIn().User->Id;
    // This write lands before the outage and gives both sides a known state: Gold is 1 at the peer
    // and in the client's last copy.
    start.Database.SetValue(userPath + "/Gold", 1);
    start.Settle();

    Peer.SetDown(true);
    start.Database.SetValue(userPath + "/Gold", 2);
    start.Database.SetValue(userPath + "/CurrLevel", 3);
    start.Settle();
    EXPECT_TRUE(start.Database.HasPendingWrites());
    EXPECT_TRUE(start.Database.IsOffline());
    // The offline read lays the waiting writes over the last copy: Gold goes from 1 to 2, and
    // CurrLevel, which the copy lacked, appears as 3. The peer itself still holds 1.
    EXPECT_EQ(start.ReadJson(userPath), (Json{{"Gold", 2}, {"CurrLevel", 3}}));
    EXPECT_EQ(Peer.Node(userPath + "/Gold"), 1);

    Peer.SetDown(false);
    // Half an interval must not start a retry even though the peer is back. The full interval
    // passed further down brings the total to one and a half, which is past the mark.
    start.Database.Update(platform::RetryClock::INTERVAL_SECONDS / 2); // not yet
    start.Settle();
    EXPECT_TRUE(start.Database.HasPendingWrites());
    start.Database.Update(platform::RetryClock::INTERVAL_SECONDS);
    start.Settle();
    EXPECT_FALSE(start.Database.HasPendingWrites());
    EXPECT_FALSE(start.Database.IsOffline());
    ExpectAppliedInOrder({{userPath + "/Gold", 1}, {userPath + "/Gold", 2}, {userPath + "/CurrLevel", 3}});
    EXPECT_EQ(Peer.Duplicates(), 0);
}

// A daily field's ranked run won offline waits in the queue with the writes and goes, when
// the service answers again, in its place among them to the daily board's route, once.
TEST_F(HttpCloudTest, ADailyRunWonOfflineReachesTheDaysBoardInOrderWithTheWrites)
{
    auto start = std::make_unique<Start>(Harness, Peer.Url());
    const std::string userPath = "users/" + start->SignIn().User->Id;
    Peer.SetDown(true);
    start->Database.SetValue(userPath + "/Life", 2);
    // The length is passed explicitly because the replay is raw bytes, not text. Its six bytes
    // reach the peer as twelve hex digits, 5348525001ff, since JSON strings cannot carry a bare
    // 0xff.
    start->Database.SubmitDailyRun(std::string("SHRP\x01\xff", 6), "2027-01-02");
    start->Database.SetValue(userPath + "/Life", 3);
    // Settling the harness alone is enough to have the run and the writes in the store, and that
    // is what the restart depends on.
    Harness.Settle();
    EXPECT_TRUE(start->Database.HasPendingWrites());
    Restart(start); // days later, another start of the game

    Peer.SetDown(false);
    ASSERT_EQ(start->SignIn().Status, RequestStatus::SUCCESS);
    EXPECT_EQ(start->ReadJson(userPath + "/Life"), 3); // a read lands what waits first
    EXPECT_FALSE(start->Database.HasPendingWrites());
    // The run is checked in the same list as the writes, so it must carry a number from the same
    // rising sequence, between those of the two Life values.
    ExpectAppliedInOrder({{userPath + "/Life", 2},
                          {"/v1/runs/daily", Json{{"replay", "5348525001ff"}, {"day", "2027-01-02"}}},
                          {userPath + "/Life", 3}});
    EXPECT_EQ(Peer.Duplicates(), 0);
}

TEST_F(HttpCloudTest, AReadWhileWritesWaitShowsThemOverTheServicesAnswer)
{
    Start start(Harness, Peer.Url());
    const std::string userPath = "users/" + start.SignIn().User->Id;
    start.Database.SetRawJson(userPath, R"({"CurrLevel":5,"Gold":1,"ItemsUnlocked":"1"})");
    start.Settle();
    // Throttling holds up writes while reads still get answers, so the client is not offline yet
    // has writes waiting. That forces a read to merge the peer's answer with the queue.
    Peer.ThrottleWrites(true);
    start.Database.SetValue(userPath + "/Gold", 9);
    start.Database.SetValue(userPath + "/Ships/Hauler", true);
    // Writing null removes the field, so the merged record must lack ItemsUnlocked although the
    // peer still holds "1".
    start.Database.SetValue(userPath + "/ItemsUnlocked", nullptr);
    start.Settle();
    ASSERT_TRUE(start.Database.HasPendingWrites());
    EXPECT_FALSE(start.Database.IsOffline());
    const struct
    {
        // The paths are read above, at and beside the waiting writes. Reading Ships, for instance,
        // has to build a parent the peer does not have from the waiting write to Ships/Hauler.
        std::string Path;
        Json Expected;
    } cases[] = {
        {userPath, {{"CurrLevel", 5}, {"Gold", 9}, {"Ships", {{"Hauler", true}}}}},
        {userPath + "/Gold", 9},
        {userPath + "/Ships", {{"Hauler", true}}},
        {userPath + "/ItemsUnlocked", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(start.ReadJson(c.Path), c.Expected) << c.Path;
    EXPECT_EQ(Peer.Node(userPath + "/Gold"), 1);

    start.Database.SetRawJson(userPath, R"({"CurrLevel":6})"); // a whole record waits over the fields
    start.Settle();
    EXPECT_EQ(start.ReadJson(userPath + "/CurrLevel"), 6);
    // The waiting record replaces everything below it, so neither the earlier waiting Gold of 9
    // nor the peer's 1 may show through.
    EXPECT_EQ(start.ReadJson(userPath + "/Gold"), Json());

    Peer.ThrottleWrites(false);
    start.Database.Update(platform::RetryClock::INTERVAL_SECONDS);
    start.Settle();
    EXPECT_FALSE(start.Database.HasPendingWrites());
    // Four writes drain here, and the record comes last. Sent in any other order, some of the
    // single fields would survive beside CurrLevel.
    EXPECT_EQ(Peer.Node(userPath), (Json{{"CurrLevel", 6}}));
}

TEST_F(HttpCloudTest, ANodeWithNoCopyFailsOfflineInsteadOfReadingAsAbsent)
{
    Start start(Harness, Peer.Url());
    const std::string userPath = "users/" + start.SignIn().User->Id;
    Peer.SetDown(true);
    // The user has signed in, but this record was neither read nor written, so there is no copy to
    // answer from. A success without a value would tell the caller that the record is empty when
    // it is merely out of reach.
    const DatabaseResult result = start.Read(userPath);
    EXPECT_EQ(result.Status, RequestStatus::FAILURE);
    EXPECT_NE(result.Error.find("offline"), std::string::npos) << result.Error;
}

TEST_F(HttpCloudTest, SignInWithoutTheServiceIsOfflineAndGivesOnlyAUserSignedInBefore)
{
    auto start = std::make_unique<Start>(Harness, Peer.Url());
    Peer.SetDown(true);
    // Nobody has signed in from this folder yet, so there is no stored user to fall back on and
    // the offline sign-in has to fail.
    const AuthResult never = start->SignIn();
    EXPECT_EQ(never.Status, RequestStatus::FAILURE);
    EXPECT_NE(never.Error.find("offline"), std::string::npos) << never.Error;
    EXPECT_TRUE(start->Auth.IsOffline());

    Peer.SetDown(false);
    const std::string userId = start->SignIn().User->Id;
    start->Database.SetValue("users/" + userId + "/Gold", 5);
    start->Settle();
    EXPECT_FALSE(start->Auth.IsOffline());

    Peer.SetDown(true);
    // The peer is already down when the new start comes up, so both the user and the record must
    // come from the folder.
    Restart(start);
    const AuthResult offline = start->SignIn();
    ASSERT_EQ(offline.Status, RequestStatus::SUCCESS) << offline.Error;
    EXPECT_EQ(offline.User->Id, userId);
    EXPECT_TRUE(start->Auth.IsOffline());
    // The test wrote Gold but did not read it before the outage, so a write that has landed must
    // update the last copy too.
    EXPECT_EQ(start->ReadJson("users/" + userId), (Json{{"Gold", 5}}));
}

TEST_F(HttpCloudTest, AnAnswerThatIsNotTheServicesCountsAsOfflineForAPlayerSignedInBefore)
{
    auto start = std::make_unique<Start>(Harness, Peer.Url());
    const std::string userId = start->SignIn().User->Id;
    start->Database.SetValue("users/" + userId + "/Gold", 100);
    start->Settle();

    // The answers come from something between the game and the service, or are malformed. Status
    // alone cannot tell them apart from the real one: two of them are 200 pages or JSON with the
    // wrong shape, and one is a plain-text 403.
    struct Answer
    {
        const char* Name;
        int Status;
        const char* Body;
        const char* ContentType;
    } answers[] = {
        {"a redirect", 302, "<a href=\"http://portal.invalid/login\">Sign in</a>", "text/html"},
        {"a page", 200, "<html><body>Welcome to the hotel's network</body></html>", "text/html"},
        {"JSON of the wrong types", 200, R"({"userId": 7, "accessToken": ["x"]})", "application/json"},
        {"JSON that is no object", 200, "[1, 2]", "application/json"},
        {"a refusal that is not the service's", 403, "Forbidden", "text/plain"},
    };
    for (const Answer& answer : answers)
    {
        SCOPED_TRACE(answer.Name);
        // The impersonation is in place before the restart, so the new start gets the false answer
        // to its very first request.
        Peer.Impersonate(answer.Status, answer.Body, answer.ContentType);
        Restart(start);
        const AuthResult signedIn = start->SignIn();
        ASSERT_EQ(signedIn.Status, RequestStatus::SUCCESS) << signedIn.Error;
        EXPECT_EQ(signedIn.User->Id, userId);
        EXPECT_EQ(start->ReadJson("users/" + userId), (Json{{"Gold", 100}}));
    }
    // A player never signed in on this device gets no user from such an answer.
    Peer.Impersonate(302, "moved");
    // Only the credentials go; the store's file with the player's record stays. The user of an
    // offline sign-in must therefore come from the credentials, not be inferred from stored data.
    std::filesystem::remove(Harness.Folder.Path() + "/" + platform::CloudSession::CREDENTIALS_FILE);
    Restart(start);
    const AuthResult stranger = start->SignIn();
    EXPECT_EQ(stranger.Status, RequestStatus::FAILURE);
    EXPECT_NE(stranger.Error.find("offline"), std::string::npos) << stranger.Error;
}

TEST_F(HttpCloudTest, ARestartWithWritesWaitingSendsThemFirstInOrder)
{
    auto start = std::make_unique<Start>(Harness, Peer.Url());
    const std::string userPath = "users/" + start->SignIn().User->Id;
    Peer.SetDown(true);
    // Three values for one path make the order visible: sent out of order, the peer would end with
    // something other than 3, and a merged queue would apply fewer than three writes.
    for (int level = 1; level <= 3; ++level)
        start->Database.SetValue(userPath + "/CurrLevel", level);
    start->Settle();

    Restart(start);
    Peer.SetDown(false);
    ASSERT_EQ(start->SignIn().Status, RequestStatus::SUCCESS);
    // Signing in does not by itself empty the queue. The read that follows does, because it lands
    // what waits before it answers.
    EXPECT_TRUE(start->Database.HasPendingWrites());
    EXPECT_EQ(start->ReadJson(userPath + "/CurrLevel"), 3);
    EXPECT_FALSE(start->Database.HasPendingWrites());
    ExpectAppliedInOrder(
        {{userPath + "/CurrLevel", 1}, {userPath + "/CurrLevel", 2}, {userPath + "/CurrLevel", 3}});
}

TEST_F(HttpCloudTest, AServiceThatTakesTheConnectionAndNeverAnswersHoldsNoFrameNorTheStoreNorTheGamesEnd)
{
    std::string userPath;
    {
        // A first start against the answering peer leaves a signed-in user in the folder, and its
        // scope ends before another start uses the same store.
        Start online(Harness, Peer.Url());
        userPath = "users/" + online.SignIn().User->Id;
    }
    // Each request is held unanswered for a while shorter than the client's own time-out,
    // so that whatever waits on the network is still waiting when the service lets go.
    SilentService silent(std::chrono::seconds(3));
    auto start = std::make_unique<Start>(Harness, silent.Url());
    platform::LocalGameService scores(*Harness.Store, Harness.Completions, "Ann");
    scores.Initialise({});
    scores.Authenticate([](bool) {});
    start->Auth.SignInAnonymously([](const AuthResult&) {});
    // Waiting for the connection makes sure the sign-in is really held at the service before the
    // frame's calls are tried; otherwise they could pass without meeting a blocked network.
    ASSERT_TRUE(silent.AwaitConnection());
    // A frame's calls while the sign-in waits at the silent service.
    start->Database.SetValue(userPath + "/Gold", 7);
    // A full interval makes a retry due, so even a frame that wants to send something must return
    // without waiting for the network.
    start->Database.Update(platform::RetryClock::INTERVAL_SECONDS);
    Harness.Completions.DrainCompletions();
    EXPECT_EQ(silent.Dropped(), 0) << "a frame waited on the service";
    // The store's own work goes on meanwhile: the write is kept in the queue, a score in
    // the file, each answered at the next frame's drain.
    std::optional<bool> scoreKept;
    scores.ReportScore("best", 12, [&](bool kept) { scoreKept = kept; });
    // The harness is settled instead of the start, because start->Settle would flush the network's
    // worker and wait for the held request.
    Harness.Settle();
    EXPECT_EQ(silent.Dropped(), 0) << "the store's writes waited on the service";
    EXPECT_EQ(scoreKept, true);
    EXPECT_TRUE(start->Database.HasPendingWrites());

    start.reset();         // the game closes
    Harness.Store.reset(); // and its store's worker has run every job
    // The count is still 0, so the silent service has not yet let go of a request: closing took
    // less time than the 3 second hold.
    EXPECT_EQ(silent.Dropped(), 0) << "closing the game waited on the service";

    // Nothing was lost: the next start, with the service answering, sends the write.
    Harness.Store = std::make_unique<platform::SqliteStore>(Harness.Folder.Path(), StoreHarness::FILE_NAME);
    start = std::make_unique<Start>(Harness, Peer.Url());
    ASSERT_EQ(start->SignIn().Status, RequestStatus::SUCCESS);
    EXPECT_EQ(start->ReadJson(userPath + "/Gold"), 7);
    EXPECT_FALSE(start->Database.HasPendingWrites());
    ExpectAppliedInOrder({{userPath + "/Gold", 7}});
}

TEST_F(HttpCloudTest, AWriteWhoseAnswerWasLostIsNeverAppliedTwiceEvenAcrossAKill)
{
    auto start = std::make_unique<Start>(Harness, Peer.Url());
    const std::string userPath = "users/" + start->SignIn().User->Id;
    Peer.LoseAnswers(1); // applied, but the game hears 503
    start->Database.SetValue(userPath + "/Gold", 10);
    start->Settle();
    // The peer goes down before the second write, so the queue now holds one write the peer has
    // applied and one it has not seen.
    Peer.SetDown(true);
    start->Database.SetValue(userPath + "/Gold", 20);
    start->Settle();
    EXPECT_TRUE(start->Database.HasPendingWrites());
    Peer.SetDown(false);

    Restart(start); // killed with both writes still queued
    ASSERT_EQ(start->SignIn().Status, RequestStatus::SUCCESS);
    EXPECT_EQ(start->ReadJson(userPath + "/Gold"), 20);
    EXPECT_FALSE(start->Database.HasPendingWrites());
    // The first write went out again under its old number, which had to be kept in the store
    // across the restart for the peer to know it. The repeat counts as a duplicate and adds no
    // third entry to the applied list.
    EXPECT_EQ(Peer.Duplicates(), 1); // the first write, sent again, was known
    ExpectAppliedInOrder({{userPath + "/Gold", 10}, {userPath + "/Gold", 20}});
}

TEST_F(HttpCloudTest, AProcessKilledWhileItsQueueDrainsLosesAndRepeatsNothing)
{
    constexpr int M_WRITES = 30;
    std::string userPath;
    {
        Start first(Harness, Peer.Url());
        userPath = "users/" + first.SignIn().User->Id;
    }
    // The store is closed before the fork: an open SQLite connection must not be carried into a
    // child process, and fork copies only the calling thread, so a worker thread would be missing
    // there.
    Harness.Store.reset(); // the file is the child's while it runs
    Peer.SetDown(true);
    // Two pipes keep the processes in step: the child reports on queued that its writes are
    // stored, and the parent answers on go once the peer is up.
    int queued[2];
    int go[2];
    ASSERT_EQ(pipe(queued), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The game: signs in offline, queues every write, then drains when told to.
        Harness.Store =
            std::make_unique<platform::SqliteStore>(Harness.Folder.Path(), StoreHarness::FILE_NAME);
        Start game(Harness, Peer.Url());
        game.SignIn();
        for (int gold = 1; gold <= M_WRITES; ++gold)
            game.Database.SetValue(userPath + "/Gold", gold);
        // The peer is down, so settling leaves all 30 writes in the store's queue before the child
        // reports.
        game.Settle();
        char signal = 'q';
        // The child leaves through _exit, which skips destructors and exit handlers, so it cannot
        // run on into the parent's tests.
        if (write(queued[1], &signal, 1) != 1 || read(go[0], &signal, 1) != 1)
            _exit(1);
        game.Database.Update(platform::RetryClock::INTERVAL_SECONDS);
        game.Settle();
        pause(); // killed before or after the drain ends, never leaving by itself
        _exit(0);
    }
    char signal = 0;
    ASSERT_EQ(read(queued[0], &signal, 1), 1);
    Peer.DelayWrites(std::chrono::milliseconds(20));
    Peer.SetDown(false);
    ASSERT_EQ(write(go[1], &signal, 1), 1);
    // The loop ends once 10 of the 30 writes are applied. With 20 ms for each of the others, the
    // remaining 20 need about 400 ms, which leaves room for the kill to fall inside the drain.
    while (Peer.Applied().size() < M_WRITES / 3)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    kill(child, SIGKILL); // about a third of the way: each later write takes the peer 20 ms
    // Waiting for the child makes sure that it has ended and released the store's file before the
    // parent opens it again.
    waitpid(child, nullptr, 0);

    Peer.DelayWrites(std::chrono::milliseconds(0));
    Harness.Store = std::make_unique<platform::SqliteStore>(Harness.Folder.Path(), StoreHarness::FILE_NAME);
    Start next(Harness, Peer.Url());
    ASSERT_EQ(next.SignIn().Status, RequestStatus::SUCCESS);
    // This read sends whatever the child left in the queue before it answers, so 30 shows that the
    // last write survived the kill.
    EXPECT_EQ(next.ReadJson(userPath + "/Gold"), M_WRITES);
    std::vector<std::pair<std::string, Json>> expected;
    for (int gold = 1; gold <= M_WRITES; ++gold)
        expected.emplace_back(userPath + "/Gold", gold);
    ExpectAppliedInOrder(expected);
    EXPECT_LE(Peer.Duplicates(), 1); // at most the write whose answer the kill cut off
}

TEST_F(HttpCloudTest, AWriteTheServiceRefusesForGoodIsDroppedAndHoldsNothingBack)
{
    Start start(Harness, Peer.Url());
    const std::string userPath = "users/" + start.SignIn().User->Id;
    // The counts are shared by the whole process, so they are cleared to make the check below see
    // this test's errors alone.
    engine::Log::ResetCounts();
    start.Database.SetValue("users/someoneElse/Gold", 999);
    start.Database.SetValue(userPath + "/Gold", 7);
    start.Settle();
    // A dropped write leaves exactly one error in the log, and the write behind it still goes out.
    // Kept in the queue for a retry, it would block the ones after it.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 1u);
    EXPECT_FALSE(start.Database.HasPendingWrites());
    ExpectAppliedInOrder({{userPath + "/Gold", 7}});
}

TEST_F(HttpCloudTest, APathTheHostedStoreWouldRefuseIsRefusedBeforeItIsQueued)
{
    Start start(Harness, Peer.Url());
    const std::string userPath = "users/" + start.SignIn().User->Id;
    // Segments of the game's longest (768), a whole path past the store's 2048.
    const std::string longKey(768, 'k');
    engine::Log::ResetCounts();
    // Three segments of 768 and two slashes make 2306 characters, past 2048 even before the user's
    // path is added.
    start.Database.SetValue(userPath + "/" + longKey + "/" + longKey + "/" + longKey, 1);
    // The path of this write is short, but the keys nested in its value lead to a node just as
    // deep as the one above, so the value's own keys have to be measured as well.
    start.Database.SetValue(userPath + "/Cargo", Json{{longKey, Json{{longKey, Json{{longKey, 1}}}}}});
    start.Database.SetValue(userPath + "/" + longKey, 2); // within both limits: sent
    start.Settle();
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 2u);
    EXPECT_FALSE(start.Database.HasPendingWrites());
    ExpectAppliedInOrder({{userPath + "/" + longKey, 2}});
    // Reads are held to the same limit: the path fails instead of coming back as an absent node.
    // The errors were counted before this call, so whatever it logs does not disturb that check.
    EXPECT_EQ(start.Read(userPath + "/" + longKey + "/" + longKey + "/" + longKey).Status,
              RequestStatus::FAILURE);
}

} // namespace
