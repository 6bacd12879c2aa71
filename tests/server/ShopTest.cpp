// The shop's rules at the real service: purchases written as the game writes them (the
// ship's list, then the selected ship, then the gold left; a repair kit, then the gold
// left) are paid from the stored gold and leave the record the game has; a raise with
// nothing paid for it is refused, and a purchase sent again is not paid twice. The shop's
// video pays its gold only through its reward, at most a number a day.
#include "support/CloudCalls.h"
#include "support/CloudProcess.h"
#include "support/SharedCloud.h"

#include "server/PgPool.h"

namespace
{
using namespace cloudtest;
using Json = nlohmann::json;

class Shop : public SharedCloudTest
{
protected:
    void SetUp() override
    {
        SharedCloudTest::SetUp();
        if (IsSkipped())
            return;
        m_player = SignUp(Client(), NewDeviceSecret());
        ASSERT_FALSE(m_player.UserId.empty());
        m_root = "users/" + m_player.UserId;
    }

    // The gold of wins the player already had, as the service stores it.
    void Hold(std::int64_t gold)
    {
        cloud::PgPool pool(Cluster().Conninfo(), 1);
        const cloud::PgOutcome outcome = pool.Exec("INSERT INTO nodes(path, value) VALUES ($1, $2) ON "
                                                   "CONFLICT (path) DO UPDATE SET value = EXCLUDED.value",
                                                   {m_root + "/Gold", std::to_string(gold)});
        ASSERT_EQ(outcome.Status, cloud::PgStatus::OK) << outcome.Error;
    }

    Answer Put(const std::string& field, const Json& value) { return PutAs(field, value, ++m_seq); }
    Answer PutAs(const std::string& field, const Json& value, std::int64_t seq)
    {
        return Write(Client(), m_player.AccessToken, field.empty() ? m_root : m_root + "/" + field, value,
                     "install-1", seq);
    }
    Json Record() { return Read(Client(), m_player.AccessToken, m_root).Body["value"]; }

    Session m_player;
    std::string m_root;
    std::int64_t m_seq = 0;
};

TEST_F(Shop, PurchasesWrittenAsTheGameWritesThemArePaidAndLeaveTheGamesRecord)
{
    // A new player's record, as the game makes it.
    ASSERT_EQ(Put("", {{"IsTest", false},
                       {"CurrLevel", 0},
                       {"CurrTextureIndex", 0},
                       {"Life", 0},
                       {"CurrItems", ""},
                       {"ItemsUnlocked", ""},
                       {"Gold", 0}})
                  .Status,
              200);
    Hold(1500);
    const struct
    {
        const char* Field;
        Json Value;
    } honest[] = {
        {"ItemsUnlocked", "0,4"},
        {"CurrTextureIndex", 4},
        {"Gold", 500}, // the first ship drawn: 1,000
        {"Life", 1},
        {"Gold", 300}, // a repair kit: 200
        {"Life", 0},   // a repair spends it
    };
    for (const auto& w : honest)
    {
        const Answer answer = Put(w.Field, w.Value);
        EXPECT_EQ(answer.Status, 200) << w.Field << " " << w.Value << ": " << answer.Body;
    }
    const Json kept = {{"IsTest", false}, {"CurrLevel", 0},  {"CurrTextureIndex", 4},
                       {"Life", 0},       {"CurrItems", ""}, {"ItemsUnlocked", "0,4"},
                       {"Gold", 300}};
    EXPECT_EQ(Record(), kept);

    const struct
    {
        const char* Case;
        const char* Field;
        Json Value;
    } raises[] = {
        {"the second ship, 2,000, with 300", "ItemsUnlocked", "0,4,2"},
        {"kits beyond the gold", "Life", 2},
        {"gold", "Gold", 100000},
        {"a locked ship selected", "CurrTextureIndex", 6},
        {"a ship given back", "ItemsUnlocked", "0"},
        {"a test account", "IsTest", true},
        {"a whole record with everything",
         "",
         {{"CurrLevel", 0},
          {"CurrTextureIndex", 7},
          {"Life", 99},
          {"ItemsUnlocked", "0,1,2,3,4,5,6,7"},
          {"Gold", 300}}},
    };
    for (const auto& r : raises)
    {
        const Answer answer = Put(r.Field, r.Value);
        EXPECT_EQ(answer.Status, 403) << r.Case << ": " << answer.Body;
        EXPECT_EQ(answer.Body.value("reason", ""), "earned_only") << r.Case;
    }
    EXPECT_EQ(Record(), kept);

    // With the gold for it the second ship is bought; the same write sent again (its answer
    // lost) is taken once and paid once.
    Hold(2300);
    const std::int64_t seq = ++m_seq;
    EXPECT_EQ(PutAs("ItemsUnlocked", "0,4,2", seq).Status, 200);
    EXPECT_EQ(PutAs("ItemsUnlocked", "0,4,2", seq).Body.value("duplicate", false), true);
    EXPECT_EQ(Read(Client(), m_player.AccessToken, m_root + "/Gold").Body["value"], 300);
    EXPECT_EQ(Put("Gold", 300).Status, 200); // the game's own write of the gold it left
    EXPECT_EQ(Read(Client(), m_player.AccessToken, m_root + "/ItemsUnlocked").Body["value"], "0,4,2");
}

// A service that pays two shop videos a day.
class ShopWithADailyLimit : public Shop
{
protected:
    void SetUp() override
    {
        Shop::SetUp();
        if (IsSkipped())
            return;
        m_service = std::make_unique<CloudProcess>(Cluster(),
                                                   CloudProcess::Settings{.More = {{"ShopVideosPerDay", 2}}});
        ASSERT_TRUE(m_service->Start()) << m_service->Error();
        m_client = m_service->Client();
    }
    Answer Claim(const Json& body)
    {
        return ToAnswer(m_client->Post("/v1/rewards", {{"Authorization", "Bearer " + m_player.AccessToken}},
                                       body.dump(), "application/json"));
    }

    std::unique_ptr<CloudProcess> m_service;
    std::unique_ptr<httplib::Client> m_client;
};

TEST_F(ShopWithADailyLimit, TheShopsVideoPaysItsGoldThroughItsRewardUpToTheDaysLimit)
{
    const auto video = [](std::int64_t seq) {
        return Json{{"clientId", "install-1"}, {"seq", seq}, {"kind", "shop_video"}};
    };
    // The game's own gold write after the video is not what pays it.
    EXPECT_EQ(Put("Gold", 100).Status, 403);
    const Answer first = Claim(video(++m_seq));
    EXPECT_EQ(first.Status, 200) << first.Body;
    EXPECT_EQ(first.Body.value("gold", 0), 100);
    EXPECT_EQ(Claim(video(m_seq)).Body.value("duplicate", false), true) << "sent again: paid once";
    EXPECT_EQ(Claim(video(++m_seq)).Body.value("gold", 0), 200);
    const Answer third = Claim(video(++m_seq));
    EXPECT_EQ(third.Status, 422) << third.Body;
    EXPECT_EQ(third.Body.value("reason", ""), "daily_limit");
    EXPECT_EQ(Claim({{"clientId", "install-1"}, {"seq", ++m_seq}, {"kind", "gold_please"}}).Status, 400);
    EXPECT_EQ(Read(Client(), m_player.AccessToken, m_root + "/Gold").Body["value"], 200);
}

} // namespace
