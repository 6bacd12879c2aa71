// A headless run of the game flow: physics, navigation and animation services, the
// embedded store for the login, and the game's scene built as the program builds it;
// small panel templates made here stand in for the shipped panels, each with short
// animations that end in the events the panels wait for. Frames are 0.02 s of game time.
// Analytics events and cloud writes are recorded.
#pragma once

#include "game/camera/SimpleCameraZoom.h"
#include "game/core/GameState.h"
#include "game/effects/FxSpawnServices.h"
#include "game/flow/GameManager.h"
#include "game/markers/MarkersServices.h"
#include "game/messages/GameMessageDisplayer.h"
#include "game/messages/InGameMessage.h"
#include "game/messages/TutoUIController.h"
#include "game/opponents/EnemiesSpawnServices.h"
#include "game/opponents/PirateManager.h"
#include "game/pickups/Collectible.h"
#include "game/pickups/CollectibleManager.h"
#include "game/profile/Player.h"
#include "game/profile/PlayerAuth.h"
#include "game/profile/PlayerStore.h"
#include "game/screens/HomeUIController.h"
#include "game/screens/LoginUIController.h"
#include "game/screens/LoseUIController.h"
#include "game/screens/TopIGController.h"
#include "game/screens/WinUIController.h"
#include "game/services/Analytics.h"
#include "game/services/GameServices.h"
#include "game/session/GameSession.h"
#include "game/ship/SpaceShipBase.h"
#include "game/world/LevelGenerator.h"
#include "scene/GameScene.h"
#include "scene/SceneServices.h"

#include "game/online/support/OnlineRun.h"
#include "platform/support/TempFolder.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavigationSurface.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UiText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game::test
{

// Every progression event the game sends.
class RecordingAnalytics : public platform::Analytics
{
public:
    struct Event
    {
        platform::ProgressionStatus Status;
        std::string Level;
        bool operator==(const Event&) const = default;
    };
    void Initialise() override {}
    void ProgressionEvent(platform::ProgressionStatus status, std::string_view level) override
    {
        Events.push_back({status, std::string(level)});
    }
    std::vector<Event> Events;
};

// Every field written to the player's cloud record.
class RecordingStore : public PlayerStore
{
public:
    void UpdatePlayerValue(const std::string& paramName, int value) override
    {
        Writes.emplace_back(paramName, std::to_string(value));
    }
    void UpdatePlayerValue(const std::string& paramName, const std::string& value) override
    {
        Writes.emplace_back(paramName, value);
    }
    std::vector<std::pair<std::string, std::string>> Writes;
};

class GameFlowFixture : public ::testing::Test
{
protected:
    static constexpr float M_FRAME_S = 0.02f;
    static constexpr float M_CLIP_S = 0.1f;      // every panel animation
    static constexpr int M_SIGN_IN_FRAMES = 200; // the login's entry, its requests and its half-second wait

    GameFlowFixture()
    {
        engine::Log::SetEcho(false);
        engine::Log::ResetCounts();
        engine::Random::Seed(42);
        engine::Time::Reset();

        // The scene's services and loop as the program wires them (the store's answers are
        // handed over at the start of each frame, as the app does), then the store's front
        // ends in the run's state, as the program starts.
        scene::SceneLoopHooks hooks;
        hooks.BeforePointer = [this](engine::Input&) { run.Settle(); };
        const scene::SceneServices added = scene::AddSceneServices(scene, loop, {}, std::move(hooks));
        animations = added.Animations;
        PlayerAuth::UseFolder(*added.Session, run.Folder);
        DatabaseInterface::UseServices(*added.Session, run.Database, run.Auth, OnlineRun::DATABASE_FILE);
        scene.AddService(std::make_unique<Analytics>(analytics));
        scene.AddService<platform::CloudAuth>(
            std::make_unique<SwitchableAuth>(run.FaultyAuth, run.CleanAuth, run.Faults));
        scene.AddService<platform::GameService>(
            std::make_unique<SwitchableGameService>(run.FaultyGameService, run.CleanGameService, run.Faults));
        run.Faults = false;

        // The game's scene as the program builds it; then the links the program makes after
        // it (where a won level is stored), and quick panels in place of the shipped ones.
        const scene::GameScene game = scene::BuildGameScene(scene);
        manager = game.GameManager;
        services = game.Services;
        ship = game.SpaceShip;
        tower = scene.Find("TourControlZone"); // the tower's delivery zone
        EXPECT_NE(tower, nullptr);
        manager->Database = &store;
        manager->TutorialTemplate = &tutorialTemplate;
        manager->LoseUIControllerTemplate = &loseTemplate;
        manager->WinUIControllerTemplate = &winTemplate;
        manager->HomeUIControllerTemplate = &homeTemplate;
        manager->TopIGControllerTemplate = &hudTemplate;
        manager->GameMessageTemplate = &briefingTemplate;
        manager->LoginUIControllerTemplate = &loginTemplate;
        manager->InGameMsgTemplate = &radioTemplate;
        services->AllShipSprites = {"ship/skin0.svg", "ship/skin1.svg"};
        services->DifficultyDatas = Records({10, 10});
        Subscriptions.Add(
            manager->CollectibleManager->SignalOnGenerateCollectible.Connect([this](Collectible* box) {
                if (box->Type == LevelObjectTypeEnum::COLLECTIBLE)
                    liveBox = box;
            }));
        Frames(1); // Start: the login screen opens
        // The texts in the player's language, as the shipped login and home screens have
        // them before a level starts (the quick panels here show none).
        services->LocaliseManager->ChangeLang(LocaliseManager::DefaultLang);
    }
    ~GameFlowFixture() override { engine::Log::SetEcho(true); }

    // Twelve difficulties with this goal range; nothing else happens during play.
    static std::vector<DifficultyData> Records(MinMaxPair goal)
    {
        DifficultyData record;
        record.NumBoxToCollect = goal;
        record.MapSize = {100, 100};
        record.RespawnBooster = {3600000, 3600000};
        record.RespawnMissiles1 = record.RespawnMissiles2 = record.RespawnMissiles3 = {1000, 1000};
        record.SpeedPlayer = record.SpeedMissiles = record.SpeedPirateShips = {100, 100};
        return std::vector<DifficultyData>(12, record);
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            loop.Frame(M_FRAME_S);
    }
    // Enough frames for a panel's exit and the exit it starts (the win screen's, then the
    // HUD's) to reach their end events.
    void Settle() { Frames(2 * static_cast<int>(M_CLIP_S / M_FRAME_S) + 2); }

    // The login screen signs in over the embedded store and reports success; the home
    // screen opens. The level table is the test's again afterwards (the login loads the
    // shipped one).
    void SignIn()
    {
        SucceedLogin();
        Settle();
    }
    // Frames until the login screen has reported its success (its exit has begun).
    void SucceedLogin()
    {
        const std::vector<DifficultyData> records = services->DifficultyDatas;
        for (int frame = 0; frame < M_SIGN_IN_FRAMES && !_loginSucceeded(); ++frame)
            Frames(1);
        ASSERT_TRUE(_loginSucceeded()) << "the login did not succeed";
        services->DifficultyDatas = records;
    }
    // From the home screen: play level index `level`, through the home screen's exit.
    void Play(int level)
    {
        Player::Instance().CurrLevel = level;
        manager->HomeUIController()->Play();
        Settle();
    }
    // Signs in if needed and starts playing a level that shows no briefing (index 6 on).
    void StartPlaying(int level = 6)
    {
        if (!manager->HasPanel(&homeTemplate))
            SignIn();
        Play(level);
        ASSERT_EQ(GameManager::STATE(), GameState::PLAYING);
    }

    // The lose screen ends with a revival, or by giving up, once its exit has played.
    void Revive() { _endLose(NextStepType::TRY_AGAIN); }
    void GiveUp() { _endLose(NextStepType::NONE); }

    // The ship flies into the live box, count times.
    void PickUpBoxes(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            ASSERT_NE(liveBox, nullptr);
            Collectible* box = std::exchange(liveBox, nullptr);
            box->OnTriggerEnter(ship->Object()); // the box hides itself
            ship->OnTriggerEnter(box->Object());
            if (InGameMessage* radio = Radio())
                radio->IsFinished(); // let the next line through
        }
    }
    // The ship flies into the control tower.
    void SaveBoxes() { ship->OnTriggerEnter(*tower); }

    // The cached panels; null when the cache holds none (never makes one).
    TopIGController* Hud() { return manager->HasPanel(&hudTemplate) ? manager->TopIGController() : nullptr; }
    InGameMessage* Radio() { return manager->HasPanel(&radioTemplate) ? manager->InGameMsg() : nullptr; }
    LoseUIController* Lose()
    {
        return manager->HasPanel(&loseTemplate) ? manager->LoseUIController() : nullptr;
    }
    WinUIController* Win() { return manager->HasPanel(&winTemplate) ? manager->WinUIController() : nullptr; }
    HomeUIController* Home()
    {
        return manager->HasPanel(&homeTemplate) ? manager->HomeUIController() : nullptr;
    }
    std::string Score() { return Hud() ? Hud()->TxtScore->Text : "(no HUD)"; }

    // Panels made from this template that are alive in the scene, cached or not.
    int Alive(const engine::Template& blueprint) const
    {
        int count = 0;
        for (engine::Transform* child : manager->GetTransform().Children())
            count += !child->Owner().IsDestroyed() && child->Owner().Name() == blueprint.Name();
        return count;
    }

    static std::string _rememberAnonymousSignIn(const std::string& folder)
    {
        PlayerAuth{AuthTypeEnum::ANONYMOUS}.SaveTo(engine::DataFolder(folder));
        return folder;
    }
    bool _loginSucceeded()
    {
        return !manager->HasPanel(&loginTemplate) || manager->LoginUIController()->IsHiding();
    }

    void _endLose(NextStepType step)
    {
        ASSERT_NE(Lose(), nullptr);
        Lose()->EndWith(step);
        Frames(static_cast<int>(M_CLIP_S / M_FRAME_S) + 1);
    }

    // A clip of M_CLIP_S seconds that ends with this operation (none when empty).
    static std::shared_ptr<engine::AnimationClip> Clip(const std::string& endEvent)
    {
        auto clip = std::make_shared<engine::AnimationClip>(M_CLIP_S, false);
        if (!endEvent.empty())
            clip->AddEvent(M_CLIP_S, endEvent);
        return clip;
    }
    template <typename T> static engine::Template Screen(const std::string& name)
    {
        return engine::Template(name, [](engine::GameObject& root) {
            T& panel = root.AddComponent<T>();
            panel.Animator = &root.AddComponent<engine::Animator>();
            panel.Animator->AddState("Play", Clip(""));
            panel.Animator->AddState("Hide", Clip("IsHidden"));
        });
    }

    platform::test::TempFolder folder;
    // The run's session and its embedded store, for the login; the device remembers an
    // anonymous sign-in, so the login goes straight to it.
    OnlineRun run{_rememberAnonymousSignIn(folder.Path())};
    RecordingAnalytics analytics;
    RecordingStore store;
    engine::Scene scene;
    engine::Loop loop{scene};
    engine::AnimationSystem* animations = nullptr;

    // The login's entry animation starts its sign-in when it ends.
    engine::Template loginTemplate{"Login", [](engine::GameObject& root) {
                                       LoginUIController& login = root.AddComponent<LoginUIController>();
                                       login.Animator = &root.AddComponent<engine::Animator>();
                                       login.Animator->AddState("Play", Clip("_onAnimationEnterFinished"));
                                       login.Animator->AddState("Hide", Clip("IsHidden"));
                                   }};
    engine::Template homeTemplate = Screen<HomeUIController>("Home");
    engine::Template loseTemplate = Screen<LoseUIController>("Lose");
    engine::Template winTemplate = Screen<WinUIController>("Win");
    engine::Template hudTemplate{"Hud", [](engine::GameObject& root) {
                                     TopIGController& hud = root.AddComponent<TopIGController>();
                                     hud.Animator = &root.AddComponent<engine::Animator>();
                                     hud.Animator->AddState("Play", Clip(""));
                                     hud.Animator->AddState("Hide", Clip("IsHidden"));
                                     hud.TxtScore = &root.AddComponent<engine::UiText>();
                                 }};
    engine::Template briefingTemplate{"Briefing", [](engine::GameObject& root) {
                                          GameMessageDisplayer& briefing =
                                              root.AddComponent<GameMessageDisplayer>();
                                          briefing.Animator = &root.AddComponent<engine::Animator>();
                                          briefing.Animator->AddState("Play", Clip(""));
                                          briefing.Animator->AddState("Hide", Clip("OnHidden"));
                                          briefing.TxtMessage = &root.AddComponent<engine::UiText>();
                                      }};
    // The tutorial's steps run on by themselves, except SHOW_COMMAND, which waits for a tap.
    engine::Template tutorialTemplate{
        "Tutorial", [](engine::GameObject& root) {
            TutoUIController& tutorial = root.AddComponent<TutoUIController>();
            tutorial.Animator = &root.AddComponent<engine::Animator>();
            tutorial.Animator->AddState("IDLE", Clip("IsReady"));
            for (const char* step : {"START", "SHOW_INSTRUCTION", "HIDE_INSTRUCTION", "HIDE_COMMAND"})
                tutorial.Animator->AddState(step, Clip("OnNextAnim"));
            tutorial.Animator->AddState("SHOW_COMMAND", Clip(""));
            tutorial.Animator->AddState("END", Clip("OnHidden"));
        }};
    engine::Template radioTemplate{"Radio", [](engine::GameObject& root) {
                                       InGameMessage& radio = root.AddComponent<InGameMessage>();
                                       radio.Animator = &root.AddComponent<engine::Animator>();
                                       radio.Animator->AddState("Show", Clip("IsFinished"));
                                   }};

    GameServices* services = nullptr;
    SpaceShipBase* ship = nullptr;
    engine::GameObject* tower = nullptr;
    GameManager* manager = nullptr;
    Collectible* liveBox = nullptr; // the box made live last
    engine::Connections Subscriptions;
};

} // namespace game::test
