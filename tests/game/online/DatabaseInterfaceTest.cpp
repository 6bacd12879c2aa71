/*
 * Drives the DatabaseInterface singleton through player and difficulty loads over a store in a
 * temporary folder, and compares what it announces, what it logs and what the store then holds.
 * Start opens a run in a fresh folder and Restart opens the next one over the same folder; both
 * attach a new Heard, which counts the signals. Requests are answered during Settle, so the checks
 * on a load come after it. Field writes take effect only once a player has loaded, and several
 * tests rely on them being ignored before that.
 */
#include "game/online/DatabaseInterface.h"

#include "game/online/support/OnlineRun.h"

#include "engine/core/Log.h"
#include "platform/support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace
{

using game::DatabaseInterface;
using game::Player;
using game::PlayerDB;
using game::test::OnlineRun;
using game::test::RunOptions;
using platform::Fault;
using platform::RequestKind;
using Json = nlohmann::json;

// What the database announced.
struct Heard
{
    std::vector<bool> PlayerLoaded; // isNew of each SignalOnPlayerLoaded
    int PlayerLoadFailed = 0;
    int DifficultiesLoaded = 0;
    int DifficultiesCancelled = 0;

    // The handlers hold this object's address, so a Heard must already be in its final place when
    // it starts listening. Assign a new Heard first and call Listen afterwards, as Restart does.
    void Listen(DatabaseInterface& database)
    {
        Subscriptions.Add(
            database.SignalOnPlayerLoaded.Connect([this](bool isNew) { PlayerLoaded.push_back(isNew); }));
        Subscriptions.Add(database.SignalOnPlayerLoadFailed.Connect([this] { ++PlayerLoadFailed; }));
        Subscriptions.Add(database.SignalOnDifficultiesLoaded.Connect([this] { ++DifficultiesLoaded; }));
        Subscriptions.Add(
            database.SignalOnDifficultiesLoadCancelled.Connect([this] { ++DifficultiesCancelled; }));
    }
    engine::Connections Subscriptions; // what the test listens to
};

// A sign-in service whose user has an id of the test's choosing.
class FixedUserAuth final : public platform::CloudAuth
{
public:
    explicit FixedUserAuth(std::string id) : m_user{std::move(id), {}} {}
    // Neither sign-in calls its callback: the user is there from construction, and the tests read
    // it only through CurrentUser.
    void SignInAnonymously(AuthCallback) override {}
    void SignInWithServerAuthCode(const std::string&, AuthCallback) override {}
    std::optional<platform::CloudUser> CurrentUser() const override { return m_user; }

private:
    platform::CloudUser m_user;
};

// The profile as a record, to compare it with a stored one (the profile has no CurrItems).
PlayerDB _profile()
{
    const Player& player = Player::Instance();
    PlayerDB record;
    record.IsTest = player.IsTest;
    record.CurrLevel = player.CurrLevel;
    record.CurrTextureIndex = player.CurrTextureIndex;
    record.Life = player.Life;
    record.ItemsUnlocked = player.ItemsUnlocked;
    record.Gold = player.Gold;
    return record;
}

class DatabaseInterfaceTest : public ::testing::Test
{
protected:
    DatabaseInterfaceTest()
    {
        engine::Log::SetEcho(false);
        engine::Log::ResetCounts();
    }
    ~DatabaseInterfaceTest() override
    {
        // The run closes while the echo is still off, so anything it logs on the way out stays
        // hidden, and before the folder under it goes.
        m_run.reset();
        engine::Log::SetEcho(true);
    }

    // The first start of the game in a fresh folder; signInFirst signs the anonymous user in.
    OnlineRun& Start(const RunOptions& options = {}, bool signInFirst = true)
    {
        // The order matters: emplace destroys the old folder, so the run that keeps its store
        // there has to close first.
        m_run.reset();
        m_folder.emplace();
        return Restart(options, signInFirst);
    }
    // The next start of the game over the same folder.
    OnlineRun& Restart(const RunOptions& options = {}, bool signInFirst = true)
    {
        m_run.reset(); // the previous run's store closes before the next opens the file
        m_run.emplace(m_folder->Path(), options);
        // Without a sign-in UserId keeps the value of the previous run, so tests that pass false
        // should not use it as the current user.
        if (signInFirst)
            UserId = m_run->SignInAnonymouslyNow();
        // Replaced after the sign-in, so the counts start at zero for what the test itself does.
        m_heard = Heard();
        m_heard.Listen(DatabaseInterface::Instance());
        return *m_run;
    }
    // Loads the signed-in player of the current run.
    void LoadPlayer()
    {
        DatabaseInterface::Instance().LoadPlayer();
        m_run->Settle();
    }

    std::string UserId;
    Heard m_heard;
    std::optional<platform::test::TempFolder> m_folder;
    // Declared after the folder, so it is destroyed before it.
    std::optional<OnlineRun> m_run;
};

// Follows one account over two starts: the first load finds no record and creates the default one
// (isNew true), the second finds it with the written fields (isNew false).
TEST_F(DatabaseInterfaceTest, FirstSignInCreatesTheRecordAndTheNextStartLoadsIt)
{
    OnlineRun& first = Start();
    // "-1" is the id until a player has loaded; being signed in is not enough to change it.
    EXPECT_EQ(DatabaseInterface::Instance().UserID(), "-1");
    LoadPlayer();
    EXPECT_EQ(m_heard.PlayerLoaded, std::vector<bool>{true});
    EXPECT_EQ(DatabaseInterface::Instance().UserID(), UserId);
    EXPECT_EQ(first.Stored("users/" + UserId), Json::parse(PlayerDB().ToJson()));
    EXPECT_EQ(_profile().ToJson(), PlayerDB().ToJson());
    // The game's field writes land on the record created just before them.
    DatabaseInterface::Instance().UpdatePlayerValue(PlayerDB::GOLD, 250);
    DatabaseInterface::Instance().UpdatePlayerValue(PlayerDB::ITEMS_UNLOCKED, "0,3");
    DatabaseInterface::Instance().UpdatePlayerValue(PlayerDB::CURR_LEVEL, 7);
    first.Settle();

    // Copied because Restart overwrites UserId. The ids must match, or the second load would look
    // at another record and report a new player.
    const std::string firstId = UserId;
    OnlineRun& second = Restart();
    EXPECT_EQ(UserId, firstId);
    LoadPlayer();
    EXPECT_EQ(m_heard.PlayerLoaded, std::vector<bool>{false});
    const std::optional<PlayerDB> stored =
        PlayerDB::FromJson(second.Stored("users/" + UserId).dump(), "stored");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Gold, 250);
    // The profile, the interface's own record and the store must agree after a load, so the stored
    // record is compared with both.
    EXPECT_EQ(_profile().ToJson(), stored->ToJson());
    EXPECT_EQ(DatabaseInterface::Instance().CurrentPlayerDB().ToJson(), stored->ToJson());
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 0u);
}

TEST_F(DatabaseInterfaceTest, LoadingWithoutASignedInUserFails)
{
    OnlineRun& run = Start({}, false);
    LoadPlayer();
    EXPECT_TRUE(m_heard.PlayerLoaded.empty());
    EXPECT_EQ(m_heard.PlayerLoadFailed, 1);
    EXPECT_EQ(engine::Log::LastLine(), "[DatabaseInterface.LoadPlayer] Impossible to get the auth user");
    // Not even the parent node was made, so the load stopped before it wrote anything.
    EXPECT_TRUE(run.Stored("users").is_null());
}

// The id becomes part of the path "users/<id>", so it must be a single valid node name. With
// "a/b", for instance, the path would go one level deeper than a user record.
TEST_F(DatabaseInterfaceTest, UserIdThatIsNoNodeNameFailsTheRequestAndReachesNothing)
{
    for (const char* id : {"a/b", "..", "x y", ""})
    {
        SCOPED_TRACE(id);
        OnlineRun& run = Start({}, false);
        FixedUserAuth auth(id);
        // Takes the place of the run's own sign-in service, so the load sees the id chosen here.
        // The listener is attached again after the swap.
        DatabaseInterface::UseServices(run.Database, auth, OnlineRun::DATABASE_FILE);
        m_heard = Heard();
        m_heard.Listen(DatabaseInterface::Instance());
        engine::Log::ResetCounts();
        LoadPlayer();
        EXPECT_EQ(m_heard.PlayerLoadFailed, 1);
        EXPECT_TRUE(m_heard.PlayerLoaded.empty());
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 1u);
        // rfind with position 0 returns 0 only when the line starts with this text. The reason
        // that follows it is left open.
        EXPECT_EQ(
            engine::Log::LastLine().rfind("[DatabaseInterface._loadPlayer] Impossible to load players...", 0),
            0u)
            << engine::Log::LastLine();
        EXPECT_TRUE(run.Stored("users").is_null());
        EXPECT_TRUE(run.Stored("a").is_null());
    }
}

class PlayerRequestFaultTest : public DatabaseInterfaceTest, public ::testing::WithParamInterface<Fault>
{};

// A read that gave no answer must not be taken for a missing record: creating a default one then
// could overwrite a real player. Failure and cancellation both announce a failed load, but only
// the failure logs an error.
TEST_P(PlayerRequestFaultTest, WritesNothingAndARetryLoads)
{
    RunOptions options;
    // Only reads are hit, so the sign-in inside Start still works and the load gets as far as its
    // request.
    options.Faults.Inject(RequestKind::READ, GetParam());
    OnlineRun& run = Start(options);
    engine::Log::ResetCounts();
    LoadPlayer();
    EXPECT_TRUE(m_heard.PlayerLoaded.empty());
    EXPECT_EQ(m_heard.PlayerLoadFailed, 1);
    if (GetParam() == Fault::FAIL)
    {
        EXPECT_EQ(engine::Log::LastLine(),
                  "[DatabaseInterface._loadPlayer] Impossible to load players...injected failure");
    }
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), GetParam() == Fault::FAIL ? 1u : 0u);
    EXPECT_EQ(DatabaseInterface::Instance().UserID(), "-1");
    EXPECT_FALSE(DatabaseInterface::Instance().IsFullyInstanciate());
    // The failure says nothing about the record: nothing may be created, nor a field written.
    DatabaseInterface::Instance().UpdatePlayerValue(PlayerDB::GOLD, 999);
    EXPECT_TRUE(run.Stored("users").is_null());

    // Ends the injected faults on the same run, so the retry goes through the same interface
    // object. It reports a new player, since the first attempt left no record behind.
    run.Faults = false;
    LoadPlayer();
    EXPECT_EQ(m_heard.PlayerLoaded, std::vector<bool>{true});
    EXPECT_EQ(run.Stored("users/" + UserId), Json::parse(PlayerDB().ToJson()));
}

INSTANTIATE_TEST_SUITE_P(FailedAndCancelled, PlayerRequestFaultTest,
                         ::testing::Values(Fault::FAIL, Fault::CANCEL),
                         [](const ::testing::TestParamInfo<Fault>& info) {
                             // The name becomes part of the test's name, where the test library
                             // accepts only letters, digits and underscores, and it must differ
                             // for each value.
                             return info.param == Fault::FAIL ? "Failed" : "Cancelled";
                         });

// These values are valid JSON but not objects. Treating them as no record would report a new
// player and replace them with the default one.
TEST_F(DatabaseInterfaceTest, StoredValueThatIsNoRecordIsAFailedLoadAndStaysAsItWas)
{
    for (const Json& damaged : {Json("garbage"), Json(42), Json::array({1, 2}), Json(true)})
    {
        SCOPED_TRACE(damaged.dump());
        OnlineRun& run = Start();
        run.Put("users/" + UserId, damaged);
        engine::Log::ResetCounts();
        LoadPlayer();
        EXPECT_EQ(m_heard.PlayerLoadFailed, 1);
        EXPECT_TRUE(m_heard.PlayerLoaded.empty());
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 1u);
        EXPECT_EQ(run.Stored("users/" + UserId), damaged);
        // With no player loaded the write is dropped; otherwise it would put a Gold member where
        // the damaged value stands.
        DatabaseInterface::Instance().UpdatePlayerValue(PlayerDB::GOLD, 5);
        EXPECT_EQ(run.Stored("users/" + UserId), damaged);
    }
}

TEST_F(DatabaseInterfaceTest, DamagedMembersAreDroppedAndTheStoredRecordIsNotRewritten)
{
    OnlineRun& run = Start();
    // Each bad member breaks a different rule: text for a flag, a negative level, and 1e12 and
    // 4000000000, both beyond a 32-bit int. In the unlocked list "x" and the blank entry go, so
    // "0,x,,4" becomes "0,4". Life is sound and must come through.
    const Json stored = {{"IsTest", "yes"},    {"CurrLevel", -3},           {"CurrTextureIndex", 1e12},
                         {"Life", 5},          {"ItemsUnlocked", "0,x,,4"}, {"Gold", 4000000000LL},
                         {"CurrItems", "kept"}};
    run.Put("users/" + UserId, stored);
    engine::Log::ResetCounts();
    LoadPlayer();
    // Damaged members do not fail the load: the player counts as an existing one, with the
    // defaults in place of what was dropped.
    EXPECT_EQ(m_heard.PlayerLoaded, std::vector<bool>{false});
    const Player& player = Player::Instance();
    EXPECT_FALSE(player.IsTest);
    EXPECT_EQ(player.CurrLevel, 0);
    EXPECT_EQ(player.CurrTextureIndex, 0);
    EXPECT_EQ(player.Life, 5);
    EXPECT_EQ(player.ItemsUnlocked, "0,4");
    EXPECT_EQ(player.Gold, 0);
    // IsTest, CurrLevel, CurrTextureIndex, Gold and the unlocked list: one line each.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::WARNING), 5u);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 0u);
    // The repair stays in memory. The stored record keeps its odd values, including CurrItems,
    // which the profile does not have.
    EXPECT_EQ(run.Stored("users/" + UserId), stored);
}

TEST_F(DatabaseInterfaceTest, FieldWritesKeepTheirTypeAndRefuseBadNames)
{
    OnlineRun& run = Start();
    DatabaseInterface& database = DatabaseInterface::Instance();
    database.UpdatePlayerValue(PlayerDB::GOLD, 1); // before the load: dropped
    run.Settle();
    LoadPlayer();
    // Gold is 0, the default of the new record, so the early write of 1 was neither carried out
    // nor held back until the load.
    EXPECT_EQ(run.Stored("users/" + UserId + "/Gold"), Json(0));

    database.UpdatePlayerValue("Int", 12);
    database.UpdatePlayerValue("Text", std::string("0,1"));
    // A string literal converts to bool more readily than to std::string, so without an overload
    // of its own it would be stored as true.
    database.UpdatePlayerValue("Literal", "lit");
    database.UpdatePlayerValue("Bool", true);
    // 0.5 and 2.25 have exact binary forms, so the values read back can be compared without a
    // tolerance.
    database.UpdatePlayerValue("Float", 0.5f);
    database.UpdatePlayerValue("Double", 2.25);
    engine::Log::ResetCounts();
    for (const char* bad : {"a/b", "", "..", "Gold\n"})
        database.UpdatePlayerValue(bad, 3);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 4u);
    const Json record = run.Stored("users/" + UserId);
    EXPECT_EQ(record["Int"], Json(12));
    EXPECT_EQ(record["Text"], Json("0,1"));
    EXPECT_EQ(record["Literal"], Json("lit"));
    EXPECT_EQ(record["Bool"], Json(true));
    EXPECT_EQ(record["Float"], Json(0.5));
    EXPECT_EQ(record["Double"], Json(2.25));
    EXPECT_FALSE(record.contains("a"));
    // Seven members of the default record plus the six names written above; a refused name that
    // got through would raise the count.
    EXPECT_EQ(record.size(), 7u + 6u);
}

TEST_F(DatabaseInterfaceTest, DifficultyNodeFollowsTheAccount)
{
    struct Case
    {
        const char* Name;
        bool LoadPlayerFirst;
        bool IsTest;
        const char* Node;
    } cases[] = {
        {"before any player", false, false, "Difficulties"},
        {"ordinary account", true, false, "Difficulties"},
        {"test account", true, true, "Difficulties_test"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        OnlineRun& run = Start();
        // Writing this one member creates the user's record before the load, so the player is
        // found as an existing one. The flag counts only after LoadPlayer has read it.
        if (c.IsTest)
            run.Put("users/" + UserId + "/IsTest", true);
        if (c.LoadPlayerFirst)
            LoadPlayer();
        DatabaseInterface::Instance().LoadDifficulties();
        run.Settle();
        EXPECT_EQ(m_heard.DifficultiesLoaded, 1);
        ASSERT_TRUE(DatabaseInterface::Instance().Difficulties());
        EXPECT_EQ(DatabaseInterface::Instance().Difficulties()->Boxes, run.Stored(c.Node)["Boxes"]);
        // The two nodes must hold different boxes, or the check above could not tell which one was
        // read.
        EXPECT_NE(run.Stored("Difficulties")["Boxes"], run.Stored("Difficulties_test")["Boxes"]);
    }
}

// Whoever waits for the difficulties must hear an end in each case. A failed read and an empty
// node both announce "loaded" with nothing to show, so a listener has to check Difficulties()
// before using it; a cancelled read has its own signal.
TEST_F(DatabaseInterfaceTest, DifficultyRequestThatFindsNothingStillEndsAndARetryLoads)
{
    struct Case
    {
        const char* Name;
        Fault ReadFault;
        bool Seed;
        int Loaded;
        int Cancelled;
        const char* Error;
    } cases[] = {
        {"failed", Fault::FAIL, true, 1, 0,
         "[DatabaseInterface._loadDifficulties] Impossible to load difficulties...injected failure"},
        {"cancelled", Fault::CANCEL, true, 0, 1, nullptr},
        {"empty node", Fault::NONE, false, 1, 0, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        RunOptions options;
        options.Faults.Inject(RequestKind::READ, c.ReadFault);
        options.Seed = c.Seed;
        OnlineRun& run = Start(options);
        // Drops what the start logged, so the error count covers the request alone.
        engine::Log::ResetCounts();
        DatabaseInterface::Instance().LoadDifficulties();
        run.Settle();
        EXPECT_EQ(m_heard.DifficultiesLoaded, c.Loaded);
        EXPECT_EQ(m_heard.DifficultiesCancelled, c.Cancelled);
        EXPECT_FALSE(DatabaseInterface::Instance().Difficulties());
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), c.Error ? 1u : 0u);
        if (c.Error)
        {
            EXPECT_EQ(engine::Log::LastLine(), c.Error);
        }

        run.Faults = false;
        // The unseeded store has nothing to find even without a fault, so the retry needs a node
        // put there first.
        if (!c.Seed)
            run.Put("Difficulties", {{"Boxes", "3"}});
        DatabaseInterface::Instance().LoadDifficulties();
        run.Settle();
        // The counts run on from the first request: the failed and empty cases go from 1 to 2, the
        // cancelled one from 0 to 1.
        EXPECT_EQ(m_heard.DifficultiesLoaded, c.Loaded + 1);
        ASSERT_TRUE(DatabaseInterface::Instance().Difficulties());
        EXPECT_FALSE(DatabaseInterface::Instance().Difficulties()->Boxes.empty());
    }
}

} // namespace
