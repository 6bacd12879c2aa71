// The hosted store when a database machine dies: players writing all along, the primary
// killed outright (its pg_autoctl and its PostgreSQL, SIGKILL), then the standby. Every
// write the service acknowledged must be found afterwards, the writes must be taken again
// once the monitor has promoted the standby, the old primary must come back as the new
// one's standby, and the game itself must show offline meanwhile and then send every
// write it kept, once. One cluster for the whole program: it takes ~10 s to make.
#include "support/ReplicatedCloud.h"

#include "engine/core/Log.h"
#include "platform/CloudSession.h"
#include "platform/HttpCloudAuth.h"
#include "platform/HttpCloudDatabase.h"
#include "platform/RetryClock.h"
#include "platform/SerialWorker.h"
#include "platform/support/StoreHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace
{
using failovertest::ReplicatedCloud;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How long a failover may take before the test gives up on it: far above the goal, so that
// a busy machine does not fail the test; the time taken is printed.
constexpr int RECOVERY_LIMIT_SECONDS = 60;

double _secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string _deviceSecret()
{
    static std::mt19937_64 generator(std::random_device{}());
    char text[65];
    std::snprintf(text, sizeof(text), "%016llx%016llx%016llx%016llx",
                  static_cast<unsigned long long>(generator()), static_cast<unsigned long long>(generator()),
                  static_cast<unsigned long long>(generator()), static_cast<unsigned long long>(generator()));
    return text;
}

// One player writing a new field of its record every 100 ms (within the service's
// per-player budget), each write sent again with the same number until it is answered,
// as the game does; remembers which numbers the service acknowledged and when.
class Writer
{
public:
    explicit Writer(const ReplicatedCloud& cloud) : m_client(cloud.Client())
    {
        const httplib::Result session = m_client->Post(
            "/v1/auth/anonymous", Json{{"deviceSecret", _deviceSecret()}}.dump(), "application/json");
        if (!session || session->status != 200)
            return;
        const Json body = Json::parse(session->body);
        m_headers = {{"Authorization", "Bearer " + body["accessToken"].get<std::string>()}};
        m_node = "/v1/nodes/users/" + body["userId"].get<std::string>();
    }

    bool SignedIn() const { return !m_node.empty(); }

    void Run(const std::atomic<bool>& stop)
    {
        std::int64_t seq = 1;
        while (!stop)
        {
            const Json write = {{"value", seq}, {"clientId", "failover"}, {"seq", seq}};
            const auto sent = Clock::now();
            const httplib::Result answer = m_client->Put(m_node + "/Acks/s" + std::to_string(seq), m_headers,
                                                         write.dump(), "application/json");
            if (answer && answer->status == 200)
            {
                std::lock_guard lock(m_mutex);
                m_acknowledged.push_back({seq++, sent, Clock::now()});
            }
            std::this_thread::sleep_for(100ms);
        }
    }

    // When the first write sent after since was acknowledged, in seconds after since;
    // negative when none was.
    double FirstAcknowledgedAfter(Clock::time_point since) const
    {
        std::lock_guard lock(m_mutex);
        for (const Acknowledged& write : m_acknowledged)
            if (write.Sent > since)
                return std::chrono::duration<double>(write.Answered - since).count();
        return -1;
    }

    // The acknowledged numbers missing from the record the service holds now.
    std::vector<std::int64_t> MissingAcknowledged() const
    {
        const httplib::Result answer = m_client->Get(m_node + "/Acks", m_headers);
        if (!answer || answer->status != 200)
            return {-1};
        const Json stored = Json::parse(answer->body)["value"];
        std::vector<std::int64_t> missing;
        std::lock_guard lock(m_mutex);
        for (const Acknowledged& write : m_acknowledged)
        {
            std::string key("s");
            key += std::to_string(write.Seq);
            if (!stored.is_object() || !stored.contains(key) || stored[key] != write.Seq)
                missing.push_back(write.Seq);
        }
        return missing;
    }

    std::size_t AcknowledgedCount() const
    {
        std::lock_guard lock(m_mutex);
        return m_acknowledged.size();
    }

private:
    struct Acknowledged
    {
        std::int64_t Seq;
        Clock::time_point Sent; // its last sending
        Clock::time_point Answered;
    };

    std::unique_ptr<httplib::Client> m_client;
    httplib::Headers m_headers;
    std::string m_node;
    mutable std::mutex m_mutex;
    std::vector<Acknowledged> m_acknowledged;
};

// Several players writing until stopped; the verdicts are taken after Stop.
class Load
{
public:
    Load(const ReplicatedCloud& cloud, int players)
    {
        for (int i = 0; i < players; ++i)
            m_writers.push_back(std::make_unique<Writer>(cloud));
    }
    ~Load() { Stop(); }

    bool SignedIn() const
    {
        for (const auto& writer : m_writers)
            if (!writer->SignedIn())
                return false;
        return true;
    }
    void Start()
    {
        for (auto& writer : m_writers)
            m_threads.emplace_back([&writer, this] { writer->Run(m_stop); });
    }
    void Stop()
    {
        m_stop = true;
        for (std::thread& thread : m_threads)
            thread.join();
        m_threads.clear();
    }

    // Waits until every player had a write sent after since acknowledged; the longest
    // wait in seconds, or negative when some player got none within the limit.
    double WaitUntilAllWriteAgain(Clock::time_point since) const
    {
        while (_secondsSince(since) < RECOVERY_LIMIT_SECONDS)
        {
            double longest = 0;
            for (const auto& writer : m_writers)
                longest = std::max(longest, writer->FirstAcknowledgedAfter(since) < 0
                                                ? 1e9
                                                : writer->FirstAcknowledgedAfter(since));
            if (longest < 1e9)
                return longest;
            std::this_thread::sleep_for(100ms);
        }
        return -1;
    }

    void ExpectEveryAcknowledgedWriteKept() const
    {
        std::size_t acknowledged = 0;
        for (const auto& writer : m_writers)
        {
            EXPECT_EQ(writer->MissingAcknowledged(), std::vector<std::int64_t>{});
            acknowledged += writer->AcknowledgedCount();
        }
        EXPECT_GT(acknowledged, 0u);
        std::printf("  %zu acknowledged writes, all found\n", acknowledged);
    }

private:
    std::vector<std::unique_ptr<Writer>> m_writers;
    std::vector<std::thread> m_threads;
    std::atomic<bool> m_stop = false;
};

class FailoverTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!ReplicatedCloud::Missing().empty())
            return;
        s_cloud = new ReplicatedCloud();
        if (!s_cloud->Start())
            s_startError = s_cloud->Error();
    }
    static void TearDownTestSuite()
    {
        delete s_cloud;
        s_cloud = nullptr;
    }

    void SetUp() override
    {
        if (const std::string missing = ReplicatedCloud::Missing(); !missing.empty())
            GTEST_SKIP() << missing;
        ASSERT_TRUE(s_startError.empty()) << s_startError;
        ASSERT_TRUE(Cloud().Settle(RECOVERY_LIMIT_SECONDS)) << Cloud().States();
    }

    static ReplicatedCloud& Cloud() { return *s_cloud; }
    static std::string Other(const std::string& node) { return node == "node1" ? "node2" : "node1"; }

    // Kills node with the load running for a second before and until every player has
    // written again; the seconds until then.
    static double KillUnderLoad(Load& load, const std::string& node)
    {
        load.Start();
        std::this_thread::sleep_for(1s);
        EXPECT_TRUE(Cloud().Kill(node)) << Cloud().Error();
        const auto killed = Clock::now(); // every process of the node is gone by now
        const double recovered = load.WaitUntilAllWriteAgain(killed);
        std::this_thread::sleep_for(1s); // a few more writes on the new arrangement
        load.Stop();
        return recovered;
    }

    static ReplicatedCloud* s_cloud;
    static std::string s_startError;
};

ReplicatedCloud* FailoverTest::s_cloud = nullptr;
std::string FailoverTest::s_startError;

TEST_F(FailoverTest, APrimaryKilledUnderLoadLosesNoAcknowledgedWriteAndReturnsAsTheStandby)
{
    const std::string primary = Cloud().Primary();
    ASSERT_FALSE(primary.empty()) << Cloud().States();
    Load load(Cloud(), 8);
    ASSERT_TRUE(load.SignedIn());

    const double recovered = KillUnderLoad(load, primary);
    ASSERT_GE(recovered, 0) << "writes were not taken again within " << RECOVERY_LIMIT_SECONDS << " s\n"
                            << Cloud().States();
    std::printf("  writes taken again %.1f s after the primary was killed\n", recovered);
    EXPECT_EQ(Cloud().Primary(), Other(primary)) << Cloud().States();
    load.ExpectEveryAcknowledgedWriteKept();

    // The old primary, started again, rewinds what it never handed over and follows.
    ASSERT_TRUE(Cloud().StartNode(primary)) << Cloud().Error();
    ASSERT_TRUE(Cloud().Settle(RECOVERY_LIMIT_SECONDS)) << Cloud().States();
    EXPECT_EQ(Cloud().Primary(), Other(primary)) << Cloud().States();
    load.ExpectEveryAcknowledgedWriteKept();
}

TEST_F(FailoverTest, AStandbyKilledUnderLoadLetsWritesGoOnAndCatchesUpWhenBack)
{
    const std::string primary = Cloud().Primary();
    ASSERT_FALSE(primary.empty()) << Cloud().States();
    Load load(Cloud(), 8);
    ASSERT_TRUE(load.SignedIn());

    // A commit waits for the standby until the monitor finds it gone and lets the
    // primary go on alone.
    const double recovered = KillUnderLoad(load, Other(primary));
    ASSERT_GE(recovered, 0) << "writes stopped for more than " << RECOVERY_LIMIT_SECONDS << " s\n"
                            << Cloud().States();
    std::printf("  writes went on %.1f s after the standby was killed\n", recovered);
    EXPECT_EQ(Cloud().Primary(), primary) << Cloud().States();
    load.ExpectEveryAcknowledgedWriteKept();

    ASSERT_TRUE(Cloud().StartNode(Other(primary))) << Cloud().Error();
    ASSERT_TRUE(Cloud().Settle(RECOVERY_LIMIT_SECONDS)) << Cloud().States();
    EXPECT_EQ(Cloud().Primary(), primary);
}

// The game's own client through a failover: its writes wait while the service answers
// that the database is away, it says so (offline), and once the standby is promoted the
// queue drains in order; the service's record is then the game's.
TEST_F(FailoverTest, TheGameShowsOfflineThroughAFailoverThenDrainsItsQueue)
{
    engine::Log::SetEcho(false);
    platform::test::StoreHarness harness;
    auto session = std::make_shared<platform::CloudSession>(
        Cloud().Url(), harness.Folder.Path() + "/" + platform::CloudSession::CREDENTIALS_FILE);
    platform::SerialWorker network;
    platform::HttpCloudAuth auth(network, harness.Completions, session);
    platform::HttpCloudDatabase database(*harness.Store, network, harness.Completions, session);
    const auto settle = [&] {
        network.Flush();
        harness.Settle();
    };
    platform::AuthResult signedIn;
    auth.SignInAnonymously([&](const platform::AuthResult& result) { signedIn = result; });
    settle();
    ASSERT_TRUE(signedIn.User) << signedIn.Error;
    const std::string record = "users/" + signedIn.User->Id;
    // Fields of no rule (the level, the gold, the kits and the ships follow the service's).
    database.SetValue(record + "/CurrItems", 10);
    settle();
    ASSERT_FALSE(database.HasPendingWrites());

    const std::string primary = Cloud().Primary();
    ASSERT_TRUE(Cloud().Kill(primary)) << Cloud().Error();
    // Three visits' worth of changes while the primary is gone.
    Json expected = {{"CurrItems", 10}};
    for (int visit = 1; visit <= 3; ++visit)
    {
        database.SetValue(record + "/Pilot", visit);
        database.SetValue(record + "/CurrItems", 10 + 25 * visit);
        expected["Pilot"] = visit;
        expected["CurrItems"] = 10 + 25 * visit;
        settle();
    }
    EXPECT_TRUE(database.HasPendingWrites());
    EXPECT_TRUE(database.IsOffline());

    // The game's frames go on: each retry interval it sends the queue again.
    const auto start = Clock::now();
    while (database.HasPendingWrites() && _secondsSince(start) < RECOVERY_LIMIT_SECONDS)
    {
        database.Update(platform::RetryClock::INTERVAL_SECONDS);
        settle();
        std::this_thread::sleep_for(200ms);
    }
    EXPECT_FALSE(database.HasPendingWrites()) << Cloud().States();
    EXPECT_FALSE(database.IsOffline());
    std::printf("  the game's queue drained %.1f s after the primary was killed\n", _secondsSince(start));

    // With nothing waiting, a read is the service's answer (its new primary's record).
    platform::DatabaseResult read;
    database.GetValue(record, [&](const platform::DatabaseResult& result) { read = result; });
    settle();
    ASSERT_EQ(read.Status, platform::RequestStatus::SUCCESS) << read.Error;
    ASSERT_TRUE(read.RawJson);
    EXPECT_EQ(Json::parse(*read.RawJson), expected);
    EXPECT_FALSE(database.IsOffline());

    ASSERT_TRUE(Cloud().StartNode(primary)) << Cloud().Error();
    ASSERT_TRUE(Cloud().Settle(RECOVERY_LIMIT_SECONDS)) << Cloud().States();
    engine::Log::SetEcho(true);
}

} // namespace
