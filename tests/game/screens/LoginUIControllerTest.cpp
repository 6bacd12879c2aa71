// The login screen over the real embedded backends: a run signs in, loads the player and
// the difficulty table and reports success; each failing step keeps the screen up with a
// retry that works once the fault is gone; a second run over the same folder is the same
// player. Frames are 0.02 s; the completion queue is drained at the start of each frame,
// after the store's worker has served every request, as the app's input phase does.
#include "game/screens/LoginUIController.h"
#include "game/session/GameSession.h"
#include "scene/SceneServices.h"
#include "game/text/LocaliseManager.h"
#include "platform/SetAsideSaves.h"
#include "support/PressButton.h"

#include "game/online/support/OnlineRun.h"
#include "game/services/GameServices.h"
#include "game/ship/SpaceShipBase.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "platform/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

using game::AuthTypeEnum;
using game::DatabaseInterface;
using game::GameServices;
using game::LoginUIController;
using game::PlayerAuth;
using game::test::OnlineRun;
using game::test::RunOptions;
using platform::Fault;
using platform::RequestKind;
using Json = nlohmann::json;

// Every step is fed this fixed time instead of the wall clock, so waits can be counted in frames:
// the 0.1 s entry takes 5 of them and a half-second wait takes 25.
constexpr float M_FRAME_S = 0.02f;
constexpr float M_ENTRY_S = 0.1f; // the entry animation, ending in the event that starts the sign-in

// One start of the game: the run's backends, a scene with the services object and the
// login screen made from its template (an entry animation and a retry button).
class Start
{
public:
    // The order matters: the scene's services come first, then the run's backends, then the screen
    // that uses them. The success signal is connected before Init, so the counter misses nothing.
    // The lambdas keep this pointer, so a Start must stay at the address where it was built.
    Start(const std::string& folder, const RunOptions& options) : Run(folder, options)
    {
        scene::SceneLoopHooks hooks;
        // Answers are settled before the rest of the frame runs, so the frame in which a login
        // step completes does not depend on how fast the worker thread is.
        hooks.BeforePointer = [this](engine::Input&) { Run.Settle(); };
        animations = scene::AddSceneServices(scene, loop, {}, std::move(hooks)).Animations;
        Run.AddTo(scene);
        services = &scene.CreateObject("GameServices").AddComponent<GameServices>();
        services->LocaliseManager = std::make_unique<game::LocaliseManager>();
        services->LocaliseManager->ChangeLang("en"); // loaded now, not in the middle of a step's lines
        login = scene.Instantiate(m_template).GetComponent<LoginUIController>();
        Subscriptions.Add(login->SignalLoginSucceed.Connect([this] { ++LoginSucceeded; }));
        login->Init();
    }

    // Advances the whole scene by count frames of 0.02 s; nothing in the login moves between
    // calls, which lets a test change the store or the faults at an exact point.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            loop.Frame(M_FRAME_S);
    }
    // Frames until the login has succeeded or stopped.
    void Settle()
    {
        // With the half-second wait this is (0.1 + 0.5) / 0.02 = 30 frames, plus 5 spare for the
        // requests in between, so 35 in all. A login that fails gets the same 35 frames and is
        // then found with its retry showing.
        Frames(static_cast<int>((M_ENTRY_S + LoginUIController::M_WAIT_BEFORE_PLAY_S) / M_FRAME_S) + 5);
    }
    void Retry()
    {
        // A fatal assertion in a helper leaves only the helper: the test goes on and fails again
        // at its own expectations, without the button having been pressed.
        ASSERT_TRUE(login->BtnRetry->Object().ActiveSelf());
        PressButton(*login->BtnRetry);
        Settle();
    }

    // Declared before the scene, so it is destroyed after it: the services that AddTo put into the
    // scene never outlive the backends they were made from.
    OnlineRun Run;
    engine::Scene scene;
    engine::Loop loop{scene};
    engine::AnimationSystem* animations = nullptr;
    GameServices* services = nullptr;
    LoginUIController* login = nullptr;
    // A count and not a flag, so that a success raised twice is noticed.
    int LoginSucceeded = 0;

private:
    // The event sits at the very end of the clip and carries the name of the screen's handler.
    // Without it the sign-in would never begin and the tests would wait on an idle screen.
    static std::shared_ptr<engine::AnimationClip> _entry()
    {
        auto clip = std::make_shared<engine::AnimationClip>(M_ENTRY_S, false);
        clip->AddEvent(M_ENTRY_S, "_onAnimationEnterFinished");
        return clip;
    }

    // Built in code, with just the parts the login tests read or press: the entry animation, the
    // retry button and the info line.
    engine::Template m_template{"Login", [](engine::GameObject& root) {
                                    auto& login = root.AddComponent<LoginUIController>();
                                    login.Animator = &root.AddComponent<engine::Animator>();
                                    login.Animator->AddState("Play", _entry());
                                    // The button has an object of its own under the root, so it
                                    // can be switched on and off while the screen itself stays up;
                                    // the tests read that switch through ActiveSelf.
                                    engine::GameObject& retry =
                                        root.GetScene().CreateObject("BtnRetry", &root.GetTransform());
                                    retry.AddComponent<engine::RectTransform>().Stretch();
                                    login.BtnRetry = &retry.AddComponent<engine::UiButton>();
                                    engine::GameObject& info =
                                        root.GetScene().CreateObject("Info", &root.GetTransform());
                                    info.AddComponent<engine::RectTransform>().Stretch();
                                    login.TxtInfo = &info.AddComponent<engine::UiText>();
                                }};
    // Declared last and so destroyed first, before the login screen and the scene whose signal it
    // is connected to.
    engine::Connections Subscriptions; // what the test listens to
};

// Keeps one data folder and one log file for the length of a test, while the starts of the game
// come and go over them. The log and the clock are global, so each test resets them before it
// begins.
class LoginUIControllerTest : public ::testing::Test
{
protected:
    LoginUIControllerTest()
    {
        engine::Log::SetEcho(false);
        engine::Log::ResetCounts();
        engine::Time::Reset();
        engine::Log::SetFile(m_logFolder.Path() + "/log.txt");
    }
    // The start ends while the log file is still set, so lines written during its teardown go
    // there and not to the console. The folders are members and are removed only after this body.
    ~LoginUIControllerTest() override
    {
        m_start.reset();
        engine::Log::SetFile("");
        engine::Log::SetEcho(true);
    }

    // A start of the game over the test's folder; the previous one ends first.
    Start& Begin(const RunOptions& options = {})
    {
        // The old start lets go of the folder before the new one opens it. A reference from an
        // earlier Begin is dead from here on, so a test must copy what it needs, such as the
        // player's id, before it calls Begin again.
        m_start.reset();
        m_start.emplace(m_folder.Path(), options);
        return *m_start;
    }

    // Every line logged so far, without its level.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::ifstream in(m_logFolder.Path() + "/log.txt");
        // The cut is made at the first "] ", the one that closes the level, so a message that
        // itself starts with a bracketed name keeps that name.
        for (std::string line; std::getline(in, line);)
            lines.push_back(line.substr(line.find("] ") + 2));
        return lines;
    }
    // Compares whole lines, so the expected texts must match the logged ones to the character,
    // spacing included.
    bool Logged(const std::string& line) const
    {
        const std::vector<std::string> lines = Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Counts over the whole test, earlier starts included, because the file is not emptied between
    // them; resetting the log's counts does not touch it. A test that wants only the new lines
    // takes the count beforehand and compares.
    std::size_t LoggedStartingWith(const std::string& prefix) const
    {
        const std::vector<std::string> lines = Lines();
        // Searching backwards from position 0 can match only at the start of the line, so the
        // prefix is not looked for further in.
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    }

    // Outlives each Start made by Begin, which is how a second start finds the account and the
    // record left by the first.
    platform::test::TempFolder m_folder;
    platform::test::TempFolder m_logFolder;
    std::optional<Start> m_start;
    engine::Connections Subscriptions; // what the test listens to
};

TEST_F(LoginUIControllerTest, FirstRunFallsBackToAnonymousAndTheSecondRunIsTheSamePlayer)
{
    Start& first = Begin();
    first.Settle();
    ASSERT_EQ(first.LoginSucceeded, 1);
    // Kept as a copy, because the second start signs in through the same global instance and must
    // arrive at this same id.
    const std::string id = DatabaseInterface::Instance().UserID();
    EXPECT_TRUE(Logged("[LoginUIController] No game-service account on this device: signing in anonymously"));
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 0u)
        << "a desktop without a game service is normal";
    EXPECT_TRUE(Logged("LoginUIController - a new player (" + id + ") has been logged usingAnonymous"));
    EXPECT_TRUE(first.login->IsNewPlayer());
    // The account kind is written to the folder; the next start reads it and goes straight to the
    // anonymous sign-in.
    EXPECT_EQ(PlayerAuth::Load(first.Run.Folder).AuthType, AuthTypeEnum::ANONYMOUS);
    // A new player's stored record is exactly a default profile, with nothing added by the login.
    const Json record = first.Run.Stored("users/" + id);
    EXPECT_EQ(record, Json::parse(game::PlayerDB().ToJson()));
    EXPECT_EQ(first.services->DifficultyDatas.size(), 12u);
    EXPECT_FALSE(first.login->IsRetryOffered());
    EXPECT_TRUE(first.Run.Folder.Exists("analytics.jsonl")); // the analytics service was started

    // From here the error count covers the second start alone.
    engine::Log::ResetCounts();
    Start& second = Begin();
    second.Settle();
    ASSERT_EQ(second.LoginSucceeded, 1);
    EXPECT_EQ(DatabaseInterface::Instance().UserID(), id);
    EXPECT_TRUE(Logged("LoginUIController - user (" + id + ") has been connected usingAnonymous"));
    EXPECT_FALSE(second.login->IsNewPlayer());
    EXPECT_EQ(second.Run.Stored("users/" + id), record);
    // A returning anonymous player never tries the game service.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 0u);
}

// The ship behind the login is the returning player's own, not the default one, from the
// moment the record has loaded.
TEST_F(LoginUIControllerTest, TheShipBehindTheScreenWearsThePlayersSkinOnceTheRecordIsKnown)
{
    Start& first = Begin();
    first.Settle();
    ASSERT_EQ(first.LoginSucceeded, 1);
    // Index 1 is the second entry of the sprite list set below, so the skin has to change from
    // skin0 to skin1; the default index would not show whether the record was used.
    first.Run.Put("users/" + DatabaseInterface::Instance().UserID() + "/CurrTextureIndex", 1);

    Start& second = Begin();
    second.services->AllShipSprites = {"ship/skin0.svg", "ship/skin1.svg"};
    engine::GameObject& body = second.scene.CreateObject("SpaceShip");
    auto& ship = body.AddComponent<game::SpaceShipBase>();
    ship.SpaceShipSprite = &body.AddComponent<engine::SpriteRenderer>();
    ship.SpaceShipSprite->Art = "ship/skin0.svg";
    game::GameSession::Of(second.scene).SpaceShip = &ship;
    // That is 5 + 3 = 8 frames: enough for the entry and the player's record, but far short of the
    // 25-frame wait that comes before success.
    second.Frames(static_cast<int>(M_ENTRY_S / M_FRAME_S) + 3); // signed in, the record loaded
    ASSERT_EQ(second.LoginSucceeded, 0) << "still on the login screen";
    EXPECT_EQ(ship.SpaceShipSprite->Art, "ship/skin1.svg");
    // The session holds a plain pointer, so it is cleared before the scene that owns the ship is
    // torn down.
    game::GameSession::Of(second.scene).SpaceShip = nullptr;
}

TEST_F(LoginUIControllerTest, GameServicePlayerIsKnownByThatKindNextTime)
{
    RunOptions options;
    options.GameServiceUser = "Pilot";
    // Both starts get the same options, so the only difference the second one sees is what the
    // first left in the folder: "new player" must turn into "connected" with the same id.
    Begin(options).Settle();
    ASSERT_EQ(m_start->LoginSucceeded, 1);
    const std::string id = DatabaseInterface::Instance().UserID();
    EXPECT_TRUE(Logged("LoginUIController - a new player (" + id + ") has been logged usingGooglePlay"));
    Begin(options).Settle();
    ASSERT_EQ(m_start->LoginSucceeded, 1);
    EXPECT_TRUE(Logged("LoginUIController - user (" + id + ") has been connected usingGooglePlay"));
    EXPECT_EQ(DatabaseInterface::Instance().UserID(), id);
}

TEST_F(LoginUIControllerTest, ReturningGameServicePlayerIsNotMovedToAnAnonymousAccount)
{
    RunOptions options;
    options.GameServiceUser = "Pilot";
    options.Faults.Inject(RequestKind::AUTHENTICATE, Fault::FAIL);
    // Written before Begin, because the start must already find a game-service player in its
    // folder.
    ASSERT_TRUE(PlayerAuth{AuthTypeEnum::GOOGLE_PLAY}.SaveTo(engine::DataFolder(m_folder.Path())));
    Start& start = Begin(options);
    start.Settle();
    EXPECT_TRUE(Logged("GooglePlay - Connexion error"));
    EXPECT_FALSE(start.Run.Auth.CurrentUser()); // no anonymous sign-in
    // No line from the player load means the login stopped at the failed sign-in and did not go on
    // without a user.
    EXPECT_EQ(LoggedStartingWith("[DatabaseInterface.LoadPlayer]"), 0u);
    EXPECT_EQ(start.LoginSucceeded, 0);
    EXPECT_TRUE(start.login->IsRetryOffered());

    start.Run.Faults = false; // the game service is back
    start.Retry();
    EXPECT_EQ(start.LoginSucceeded, 1);
    EXPECT_EQ(PlayerAuth::Instance().AuthType, AuthTypeEnum::GOOGLE_PLAY);
}

TEST_F(LoginUIControllerTest, FailedOrCancelledSignInAndPlayerRequestKeepTheScreenWithARetry)
{
    struct Case
    {
        const char* Name;
        RequestKind Kind;
        Fault Injected;
    } cases[] = {
        {"anonymous sign-in failed", RequestKind::ANONYMOUS_SIGN_IN, Fault::FAIL},
        {"anonymous sign-in cancelled", RequestKind::ANONYMOUS_SIGN_IN, Fault::CANCEL},
        {"player request failed", RequestKind::READ, Fault::FAIL},
        {"player request cancelled", RequestKind::READ, Fault::CANCEL},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // A folder for each case, so an account made by one case's retry cannot turn up in the
        // next. Begin always uses the fixture's folder, hence the direct emplace.
        platform::test::TempFolder folder;
        // A returning anonymous player, so that the game service plays no part.
        ASSERT_TRUE(PlayerAuth{AuthTypeEnum::ANONYMOUS}.SaveTo(engine::DataFolder(folder.Path())));
        RunOptions options;
        options.Faults.Inject(c.Kind, c.Injected);
        m_start.reset();
        m_start.emplace(folder.Path(), options);
        Start& start = *m_start;
        start.Settle();
        EXPECT_EQ(start.LoginSucceeded, 0);
        EXPECT_TRUE(start.login->IsRetryOffered());
        EXPECT_TRUE(start.login->BtnRetry->Object().ActiveSelf());
        EXPECT_EQ(start.login->TxtInfo->Text, "Could not load your game") << "a button alone says nothing";
        // A failed step must leave nothing behind: no player record in the store and no difficulty
        // table in the services.
        EXPECT_TRUE(start.Run.Stored("users").is_null());
        EXPECT_TRUE(start.services->DifficultyDatas.empty());

        start.Run.Faults = false;
        start.Retry();
        EXPECT_EQ(start.LoginSucceeded, 1);
        EXPECT_FALSE(start.login->IsRetryOffered());
        EXPECT_FALSE(start.login->BtnRetry->Object().ActiveSelf());
        EXPECT_EQ(start.login->TxtInfo->Text, "");
        EXPECT_EQ(start.Run.Stored("users/" + DatabaseInterface::Instance().UserID()),
                  Json::parse(game::PlayerDB().ToJson()));
        // The case's folder is destroyed at the end of this pass, so the start that uses it has to
        // end first.
        m_start.reset();
    }
}

TEST_F(LoginUIControllerTest, DamagedDifficultyRecordIsReplacedByTheShippedOneInOneLine)
{
    // JSON null, a bare string and two objects that cannot be turned into the table: each must
    // lead to the shipped records and not to a retry.
    const char* const nodes[] = {"null", R"("garbage")", R"({"Boxes": "3,4", "Map": "100"})",
                                 R"({"Boxes": "3,x"})"};
    for (const char* node : nodes)
    {
        SCOPED_TRACE(node);
        platform::test::TempFolder folder;
        m_start.reset();
        m_start.emplace(folder.Path(), RunOptions{});
        Start& start = *m_start;
        // No frame has run yet, so the sign-in has not begun and the login will read this node.
        start.Run.Put("Difficulties", Json::parse(node));
        const std::string line = "[LoginUIController._onDifficultiesLoaded] The stored difficulty record "
                                 "cannot be used: playing with the records the game ships";
        // The log is shared by all the passes: on the third node two such lines are already there,
        // and the expected count is 3.
        const std::size_t said = LoggedStartingWith(line);
        start.Settle();
        EXPECT_EQ(start.LoginSucceeded, 1);
        EXPECT_FALSE(start.login->IsRetryOffered());
        EXPECT_EQ(start.services->DifficultyDatas.size(), 12u);
        EXPECT_EQ(LoggedStartingWith(line), said + 1);
        EXPECT_EQ(start.Run.Stored("Difficulties"), Json::parse(node))
            << "the stored record is left as it was";
        m_start.reset();
    }
}

TEST_F(LoginUIControllerTest, UnansweredDifficultyRequestKeepsTheScreenAndTheOldTable)
{
    struct Case
    {
        const char* Name;
        Fault ReadFault;  // for the difficulty request only
        const char* Node; // what "Difficulties" holds, as JSON; null: the shipped record
    } cases[] = {
        {"failed request", Fault::FAIL, nullptr},
        {"cancelled request", Fault::CANCEL, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        platform::test::TempFolder folder;
        RunOptions options;
        // The fault applies to every read, the player's as well, so it is switched off and on
        // around the one request meant to meet it.
        options.Faults.Inject(RequestKind::READ, c.ReadFault);
        m_start.reset();
        m_start.emplace(folder.Path(), options);
        Start& start = *m_start;
        const Json shipped = start.Run.Stored("Difficulties");
        if (c.Node)
            start.Run.Put("Difficulties", Json::parse(c.Node));
        // The player loads past the fault; the difficulty request that follows meets it.
        start.Run.Faults = false;
        Subscriptions.Add(DatabaseInterface::Instance().SignalOnPlayerLoaded.Connect(
            [&](bool) { start.Run.Faults = true; }));
        // Three default entries are neither the empty table nor the shipped 12, so a table that
        // was cleared or replaced would be told from one left alone.
        const std::vector<game::DifficultyData> before(3);
        start.services->DifficultyDatas = before;
        start.Settle();
        EXPECT_EQ(start.LoginSucceeded, 0);
        EXPECT_TRUE(start.login->IsRetryOffered());
        EXPECT_EQ(start.services->DifficultyDatas, before);
        // A result of 0 means that the last line starts with this text; the name is cut short so
        // that any handler beginning this way matches.
        EXPECT_EQ(engine::Log::LastLine().find("[LoginUIController._onDifficulties"), 0u)
            << engine::Log::LastLine();

        start.Run.Faults = false;
        start.Run.Put("Difficulties", shipped);
        start.Retry();
        EXPECT_EQ(start.LoginSucceeded, 1);
        EXPECT_EQ(start.services->DifficultyDatas.size(), 12u);
        m_start.reset();
    }
}

TEST_F(LoginUIControllerTest, ASaveMovedAsideAtTheStartIsSaidLongEnoughToBeRead)
{
    Start& start = Begin();
    platform::SetAsideSaves setAside;
    setAside.KeptAs.push_back("cloud.sqlite3.damaged-20270102-131500");
    // Added before the first frame, so the notice is in the scene when the login looks for it.
    start.scene.AddService(std::make_unique<platform::SetAsideSaves>(setAside));
    start.Settle();
    EXPECT_EQ(start.login->TxtInfo->Text, "Old save damaged: kept aside, new game");
    EXPECT_EQ(start.LoginSucceeded, 0) << "gone before the line can be read";
    // Part of the longer wait has already passed inside Settle, so running its full length again
    // is sure to go beyond its end.
    start.Frames(static_cast<int>(LoginUIController::M_WAIT_AFTER_SET_ASIDE_S / M_FRAME_S));
    EXPECT_EQ(start.LoginSucceeded, 1);
}

TEST_F(LoginUIControllerTest, SuccessComesHalfASecondAfterTheTable)
{
    Start& start = Begin();
    // Steps one frame at a time to stop on the very frame that fills the table; the limit of 100
    // frames, or 2 s, keeps a login that never gets there from looping on.
    for (int frame = 0; frame < 100 && start.services->DifficultyDatas.empty(); ++frame)
        start.Frames(1);
    ASSERT_FALSE(start.services->DifficultyDatas.empty());
    // The frame that built the table is the wait's first 0.02 s (a routine counts the
    // frame it was started in): success comes in the 25th frame from it, never earlier.
    const int waitFrames = static_cast<int>(LoginUIController::M_WAIT_BEFORE_PLAY_S / M_FRAME_S);
    // With waitFrames at 25 this runs 23 frames; together with the one that built the table that
    // makes 24, one short of success.
    start.Frames(waitFrames - 2);
    EXPECT_EQ(start.LoginSucceeded, 0);
    start.Frames(1);
    EXPECT_EQ(start.LoginSucceeded, 1);
    // One more second of frames shows that success is raised once and not again.
    start.Frames(50);
    EXPECT_EQ(start.LoginSucceeded, 1);
}

} // namespace
