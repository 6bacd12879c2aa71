// The game itself (its runtime, headless) against the real hosted store with its real
// verifier: the leaderboard view shows the service's places, the player's own row and
// rank, and the board last seen once the service is gone; a won level the service
// refuses says why on screen, and the writes queued after it still land; an honest
// player's shopping (a shop video, a repair kit, a ship) leaves the service's record
// equal to the game's.
#include "support/CloudCalls.h"
#include "support/CloudProcess.h"
#include "support/SharedCloud.h"
#include "support/WonRuns.h"

#include "app/GameRuntime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/flow/GameManager.h"
#include "game/profile/Player.h"
#include "game/screens/HomeUIController.h"
#include "game/screens/LeaderboardUIController.h"
#include "game/screens/RunRefusedNotice.h"
#include "game/screens/ShipShopController.h"
#include "platform/CloudDatabase.h"
#include "platform/support/TempFolder.h"
#include "server/PgPool.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <thread>

namespace
{
using namespace cloudtest;
using Json = nlohmann::json;
namespace fs = std::filesystem;

class HostedScreens : public SharedCloudTest
{
protected:
    void SetUp() override
    {
        SharedCloudTest::SetUp();
        if (IsSkipped())
            return;
        m_service = std::make_unique<CloudProcess>(
            Cluster(),
            CloudProcess::Settings{.More = {{"Verifier", STARHAUL_VERIFY}, {"VerifierWorkers", 2}}});
        ASSERT_TRUE(m_service->Start()) << m_service->Error();
        m_client = m_service->Client();
        m_client->set_read_timeout(30);
        engine::Log::SetEcho(false);
    }
    void TearDown() override
    {
        m_runtime.reset();
        engine::Log::SetEcho(true);
    }

    // The game started as a player starts it, on the hosted store, up to its home screen
    // (the shop's video stand-in short).
    void OpenHome()
    {
        std::ofstream(fs::path(m_data.Path()) / "platform.json") << Json{
            {"cloud", "http://127.0.0.1:" + std::to_string(m_service->Port())},
            {"AdStandInSeconds", 0.2},
            {"AdTimeoutSeconds", 5}}.dump();
        app::AppOptions options;
        options.Headless = true;
        options.DataDir = m_data.Path();
        options.Language = "en";
        m_runtime = std::make_unique<app::GameRuntime>(options);
        ASSERT_TRUE(m_runtime->Open());
        ASSERT_TRUE(RunUntil([this] { return Home() != nullptr; })) << "the home screen never opened";
        const Json credentials =
            Json::parse(ReadFileBytes(fs::path(m_data.Path()) / "cloudCredentials.json"), nullptr, false);
        ASSERT_TRUE(credentials.is_object());
        // The service's own view of the game's player: signed in again with the same device.
        m_player = SignUp(*m_client, credentials.value("deviceSecret", ""));
        ASSERT_FALSE(m_player.UserId.empty());
    }

    game::HomeUIController* Home()
    {
        game::GameManager* manager = m_runtime->Manager();
        return manager && manager->HasPanel(manager->HomeUIControllerTemplate) ? manager->HomeUIController()
                                                                               : nullptr;
    }

    // Plays frames, giving the store's worker real time, until done() or 60 s have passed.
    bool RunUntil(const std::function<bool()>& done)
    {
        const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > giveUpAt)
                return false;
            m_runtime->Frame(app::GameRuntime::HEADLESS_FRAME_S);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // The view's highlighted row as "rank name levels"; empty when none is.
    static std::string OwnRow(const game::LeaderboardUIController& view)
    {
        for (const game::LeaderboardUIController::Row& row : view.Rows)
            if (row.Object->ActiveSelf() && row.Line->ArtPath == view.OwnRowArt)
                return row.TxtRank->Text + " " + row.TxtName->Text + " " + row.TxtScore->Text;
        return {};
    }

    std::unique_ptr<CloudProcess> m_service;
    std::unique_ptr<httplib::Client> m_client;
    platform::test::TempFolder m_data;
    std::unique_ptr<app::GameRuntime> m_runtime;
    Session m_player; // the game's player, as the service knows it
};

TEST_F(HostedScreens, TheLeaderboardViewShowsTheServicesPlacesThenTheBoardLastSeenOffline)
{
    OpenHome();
    ASSERT_FALSE(HasFatalFailure());
    // A rival wins two levels, the player and another one level each: verified runs all.
    const Session rival = SignUp(*m_client, NewDeviceSecret());
    const Session other = SignUp(*m_client, NewDeviceSecret());
    ASSERT_EQ(SubmitRun(*m_client, rival, WonRecording(0), 1, "test-bench").Status, 200);
    ASSERT_EQ(SubmitRun(*m_client, rival, WonRecording(1), 2, "test-bench").Status, 200);
    ASSERT_EQ(SubmitRun(*m_client, other, WonRecording(0), 1, "test-bench").Status, 200);
    ASSERT_EQ(SubmitRun(*m_client, m_player, WonRecording(0), 1, "test-bench").Status, 200);

    ASSERT_TRUE(Home()->LeaderboardView);
    game::LeaderboardUIController& view = *Home()->LeaderboardView;
    Home()->ShowLeaderboard();
    ASSERT_TRUE(view.IsOpen()) << "every player on the hosted store has the door";
    ASSERT_TRUE(RunUntil([&] { return view.Page().Top.size() == 3; })) << view.Page().Top.size();
    EXPECT_EQ(view.Rows[0].TxtRank->Text + " " + view.Rows[0].TxtName->Text + " " +
                  view.Rows[0].TxtScore->Text,
              "1 Anonymous pilot 2");
    EXPECT_EQ(OwnRow(view), "2 You 1") << "level with the other player, sharing the rank";
    EXPECT_EQ(view.TxtOwnRank->Text, "Your rank: 2");
    EXPECT_FALSE(view.TxtStatus->Object().ActiveSelf());

    // The service gone, the view says so and shows the board it last had.
    m_service->Kill();
    view.Hide();
    ASSERT_TRUE(RunUntil([&] { return !view.IsOpen(); }));
    Home()->ShowLeaderboard();
    ASSERT_TRUE(RunUntil([&] { return view.Page().Source == platform::BoardSource::OFFLINE; }));
    EXPECT_TRUE(view.TxtStatus->Object().ActiveSelf());
    EXPECT_EQ(view.TxtStatus->Text, "Offline: the board as last seen");
    EXPECT_EQ(OwnRow(view), "2 You 1");
    EXPECT_EQ(view.TxtOwnRank->Text, "Your rank: 2");
}

TEST_F(HostedScreens, ARefusedWinSaysWhyOnScreenAndTheWritesAfterItLand)
{
    OpenHome();
    ASSERT_FALSE(HasFatalFailure());
    std::string damaged = WonRecording(0);
    ASSERT_FALSE(damaged.empty());
    damaged[damaged.size() / 2] ^= 0x04;
    auto* cloud = m_runtime->Scene().Service<platform::CloudDatabase>();
    ASSERT_NE(cloud, nullptr);
    cloud->SubmitRun(damaged, platform::WinPrize::PLAIN);
    cloud->SetValue("users/" + m_player.UserId + "/CurrItems", "kept");

    engine::GameObject* noticeObject = m_runtime->Scene().Find("RunRefusedNotice");
    ASSERT_NE(noticeObject, nullptr);
    auto* notice = noticeObject->GetComponent<game::RunRefusedNotice>();
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(RunUntil([&] { return notice->IsShowing(); }));
    EXPECT_EQ(notice->TxtLine->Text, "Win not counted online: its recording is damaged");
    ASSERT_TRUE(RunUntil([&] { return !cloud->HasPendingWrites(); }));
    // The refused run is gone from the queue, and took nothing with it.
    EXPECT_EQ(Read(*m_client, m_player.AccessToken, "users/" + m_player.UserId + "/CurrItems").Body["value"],
              "kept");
    EXPECT_EQ(Read(*m_client, m_player.AccessToken, "users/" + m_player.UserId + "/CurrLevel").Body["value"],
              0);
}

TEST_F(HostedScreens, AnHonestPlayersShoppingLeavesTheServiceWithTheGamesRecord)
{
    OpenHome();
    ASSERT_FALSE(HasFatalFailure());
    // The gold of earlier wins, as the service holds it when the player starts again.
    m_runtime.reset();
    {
        cloud::PgPool pool(Cluster().Conninfo(), 1);
        ASSERT_EQ(pool.Exec("UPDATE nodes SET value = '1200' WHERE path = $1",
                            {"users/" + m_player.UserId + "/Gold"})
                      .Status,
                  cloud::PgStatus::OK);
    }
    OpenHome();
    ASSERT_FALSE(HasFatalFailure());
    game::Player& player = m_runtime->Session()->Single<game::Player>();
    ASSERT_EQ(player.Gold, 1200);
    game::ShipShopController& shop = *Home()->ShipShopController;
    shop.Show();
    ASSERT_TRUE(RunUntil([&] { return shop.IsShowed(); }));
    shop.AskAdsForCoins();
    ASSERT_TRUE(RunUntil([&] { return !shop.IsWaitingForVideo(); }));
    EXPECT_EQ(player.Gold, 1300) << "the video watched to its end";
    shop.BuyRepairKit();
    shop._onPlayRandom();
    ASSERT_TRUE(RunUntil([&] { return !shop.IsPlayingRandom(); }));
    EXPECT_EQ(player.Gold, 100);
    EXPECT_EQ(player.Life, 1);
    auto* cloud = m_runtime->Scene().Service<platform::CloudDatabase>();
    ASSERT_TRUE(RunUntil([&] { return !cloud->HasPendingWrites(); }));

    const Json record = Read(*m_client, m_player.AccessToken, "users/" + m_player.UserId).Body["value"];
    EXPECT_EQ(record.value("Gold", -1), player.Gold) << record;
    EXPECT_EQ(record.value("Life", -1), player.Life) << record;
    EXPECT_EQ(record.value("ItemsUnlocked", ""), player.ItemsUnlocked) << record;
    EXPECT_EQ(record.value("CurrTextureIndex", -1), player.CurrTextureIndex) << record;
}

} // namespace
