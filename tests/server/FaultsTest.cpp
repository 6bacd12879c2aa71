#include "support/CloudCalls.h"
#include "support/SharedCloud.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace
{
using namespace cloudtest;
using Json = nlohmann::json;

using Faults = SharedCloudTest;

// A subtree of many leaves, every one stamped with its write's generation.
Json _generation(int generation)
{
    // Many leaves make the write long enough for a kill to have a chance of landing inside it, and
    // the shared number shows whether leaves of two writes got mixed.
    Json tree = Json::object();
    for (int i = 0; i < 2000; ++i)
        tree["leaf" + std::to_string(i)] = generation;
    return tree;
}

// Polls for up to 500 pauses of 20 ms, about 10 seconds plus the time of the requests. A failed
// connection counts as not healthy yet and is tried again.
bool _waitHealthy(httplib::Client& client)
{
    for (int attempt = 0; attempt < 500; ++attempt)
    {
        if (auto answer = client.Get("/health"); answer && answer->status == 200)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST_F(Faults, AServiceKilledMidWriteLeavesTheOldOrTheNewSubtreeNeverAMix)
{
    CloudProcess service(Cluster(), {});
    ASSERT_TRUE(service.Start()) << service.Error();
    const Session player = SignUp(*service.Client(), NewDeviceSecret());
    const std::string node = "users/" + player.UserId + "/Cargo";

    std::atomic<int> acknowledged = 0; // the newest generation the service confirmed
    std::atomic<int> attempted = 0;
    std::thread writer([&] {
        auto client = service.Client();
        for (int generation = 1;; ++generation)
        {
            // Set before the request, while acknowledged is set after the answer. A write that was
            // stored but whose answer was lost is thus still within the two bounds, for example
            // acknowledged 7, attempted 8, stored 8.
            attempted = generation;
            // The generation doubles as the sequence number, so each write is newer than the last
            // and is not skipped as a duplicate. The first failed answer, which the kill brings
            // about, ends the thread.
            if (Write(*client, player.AccessToken, node, _generation(generation), "c", generation).Status !=
                200)
                return;
            acknowledged = generation;
        }
    });
    // Waits for three confirmed generations, so there is an older complete subtree to fall back to
    // when the kill comes.
    while (acknowledged < 3)
        std::this_thread::yield();
    service.Kill();
    // Joined before the restart, so the writer cannot reach the new process and both counters are
    // final when they are compared.
    writer.join();

    ASSERT_TRUE(service.Start()) << service.Error();
    const Answer stored = Read(*service.Client(), player.AccessToken, node);
    ASSERT_EQ(stored.Status, 200);
    const int generation = stored.Body["value"]["leaf0"].get<int>();
    EXPECT_GE(generation, acknowledged.load());
    EXPECT_LE(generation, attempted.load());
    // One leaf supplied the generation; this compares all 2000 with it.
    EXPECT_EQ(stored.Body["value"], _generation(generation));
}

TEST_F(Faults, TheServiceAnswers503WhileTheDatabaseIsDownAndRecoversAfter)
{
    CloudProcess service(Cluster(), {});
    ASSERT_TRUE(service.Start()) << service.Error();
    auto client = service.Client();
    const Session player = SignUp(*client, NewDeviceSecret());
    const std::string cargo = "users/" + player.UserId + "/CurrItems";
    ASSERT_EQ(Write(*client, player.AccessToken, cargo, 10, "c", 1).Status, 200);

    ASSERT_TRUE(Cluster().Stop()) << Cluster().Error();
    EXPECT_EQ(ToAnswer(client->Get("/health")).Status, 503);
    EXPECT_EQ(Read(*client, player.AccessToken, cargo).Status, 503);
    EXPECT_EQ(Write(*client, player.AccessToken, cargo, 20, "c", 2).Status, 503);
    EXPECT_EQ(SignUp(*client, NewDeviceSecret()).UserId, "");

    ASSERT_TRUE(Cluster().Start()) << Cluster().Error();
    ASSERT_TRUE(_waitHealthy(*client));
    EXPECT_EQ(Read(*client, player.AccessToken, cargo).Body["value"], 10);
    // The write refused while the database was down was not applied: its retry is.
    EXPECT_EQ(Write(*client, player.AccessToken, cargo, 20, "c", 2).Body["applied"], true);
    EXPECT_EQ(Read(*client, player.AccessToken, cargo).Body["value"], 20);
}

TEST_F(Faults, AFrozenDatabaseCostsARequestItsDeadlineAndHealthAnswersAtOnce)
{
    CloudProcess service(Cluster(), {.More = {{"DatabaseSeconds", 1}}});
    ASSERT_TRUE(service.Start()) << service.Error();
    auto client = service.Client();
    client->set_read_timeout(4); // well past every deadline of the service
    const Session player = SignUp(*client, NewDeviceSecret());
    const std::string cargo = "users/" + player.UserId + "/CurrItems";
    ASSERT_EQ(Write(*client, player.AccessToken, cargo, 10, "c", 1).Status, 200);

    ASSERT_TRUE(Cluster().Freeze()) << Cluster().Error();
    const Answer health = ToAnswer(client->Get("/health"));
    const Answer read = Read(*client, player.AccessToken, cargo);
    const Answer write = Write(*client, player.AccessToken, cargo, 20, "c", 2);
    const Answer signUp = Post(*client, "/v1/auth/anonymous", {{"deviceSecret", NewDeviceSecret()}});
    ASSERT_TRUE(Cluster().Thaw()) << Cluster().Error();
    EXPECT_EQ(health.Status, 503);
    EXPECT_EQ(read.Status, 503);
    EXPECT_EQ(write.Status, 503);
    EXPECT_EQ(signUp.Status, 503);

    ASSERT_TRUE(_waitHealthy(*client));
    // The write given up on may or may not have landed; its retry settles it either way.
    EXPECT_EQ(Write(*client, player.AccessToken, cargo, 20, "c", 2).Status, 200);
    EXPECT_EQ(Read(*client, player.AccessToken, cargo).Body["value"], 20);
}

TEST_F(Faults, SigtermStopsTheServiceCleanly)
{
    CloudProcess service(Cluster(), {});
    ASSERT_TRUE(service.Start()) << service.Error();
    ASSERT_EQ(SignUp(*service.Client(), NewDeviceSecret()).UserId.size(), 32u);
    EXPECT_EQ(service.Terminate(), 0);

    std::ifstream log(service.LogFile());
    std::string line, last;
    while (std::getline(log, line))
    {
        // With exceptions off, a line that is not JSON gives a discarded value, which is_object
        // reports as false.
        const Json entry = Json::parse(line, nullptr, false);
        EXPECT_TRUE(entry.is_object() && entry.contains("time") && entry.contains("level")) << line;
        last = entry.value("event", "");
    }
    EXPECT_EQ(last, "stopped");
}

TEST_F(Faults, AFloodOfRefusedRequestsWritesAFewLogLinesAndCountsTheRest)
{
    CloudProcess service(Cluster(), {.More = {{"RefusalLogPerSecond", 2}}});
    ASSERT_TRUE(service.Start()) << service.Error();
    auto client = service.Client();
    for (int request = 0; request < 300; ++request)
        ASSERT_EQ(Read(*client, "forged", "users/x").Status, 401);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500)); // the budget refills
    ASSERT_EQ(Read(*client, "forged", "users/x").Status, 401);
    EXPECT_EQ(service.Terminate(), 0);

    std::ifstream log(service.LogFile());
    int refusals = 0;
    std::int64_t leftOut = 0;
    for (std::string line; std::getline(log, line);)
    {
        const Json entry = Json::parse(line, nullptr, false);
        if (entry.value("event", "") != "refused")
            continue;
        ++refusals;
        leftOut += entry.value("refusals_left_out", std::int64_t{0});
    }
    EXPECT_LT(refusals, 60);
    EXPECT_EQ(refusals + leftOut, 301);
}

TEST_F(Faults, EachClientAddressHasASignInBudgetOfItsOwn)
{
    // As behind the shipped balancer: it connects from 127.0.0.1 and names the client last
    // in X-Forwarded-For (an earlier entry is whatever the client itself sent).
    CloudProcess service(
        Cluster(),
        {.More = {{"SignInBurst", 4}, {"SignInPerSecond", 0.001}, {"TrustedProxies", {"127.0.0.1"}}}});
    ASSERT_TRUE(service.Start()) << service.Error();
    auto client = service.Client();
    const auto from = [&](const std::string& address, const std::string& route, const Json& body) {
        return ToAnswer(client->Post(
                            route,
                            {{"X-Forwarded-For", "10.9.9.9"}, {"X-Forwarded-For", "10.1.1.1, " + address}},
                            body.dump(), "application/json"))
            .Status;
    };
    const Json signUp = {{"deviceSecret", NewDeviceSecret()}};
    for (int attempt = 0; attempt < 4; ++attempt)
        EXPECT_EQ(from("203.0.113.7", "/v1/auth/anonymous", signUp), 200) << attempt;
    EXPECT_EQ(from("203.0.113.7", "/v1/auth/anonymous", signUp), 429);
    EXPECT_EQ(from("203.0.113.7", "/v1/auth/refresh", {{"refreshToken", std::string(64, '0')}}), 429);
    EXPECT_EQ(from("198.51.100.2", "/v1/auth/anonymous", signUp), 200);
    EXPECT_EQ(Post(*client, "/v1/auth/anonymous", signUp).Status, 200); // the balancer's own address
}

TEST_F(Faults, EachUserHasARequestBudgetOfItsOwn)
{
    CloudProcess service(Cluster(), {.RateBurst = 5, .RatePerSecond = 0.001});
    ASSERT_TRUE(service.Start()) << service.Error();
    auto client = service.Client();
    const Session greedy = SignUp(*client, NewDeviceSecret());
    const Session calm = SignUp(*client, NewDeviceSecret());
    const std::string node = "users/" + greedy.UserId;
    for (int request = 0; request < 5; ++request)
        EXPECT_EQ(Read(*client, greedy.AccessToken, node).Status, 200) << request;
    EXPECT_EQ(Read(*client, greedy.AccessToken, node).Status, 429);
    EXPECT_EQ(Write(*client, greedy.AccessToken, node + "/Pilot", 7, "c", 1).Status, 429);
    EXPECT_EQ(Read(*client, greedy.AccessToken, "users/" + calm.UserId).Status, 429); // over budget first
    EXPECT_EQ(Read(*client, greedy.AccessToken, "Difficulties").Status, 429);
    EXPECT_EQ(Read(*client, calm.AccessToken, "users/" + calm.UserId).Status, 200);

    // The write refused over budget changed nothing and left its number unused: with the
    // budget lifted, the same write is applied as new.
    CloudProcess lifted(Cluster(), {});
    ASSERT_TRUE(lifted.Start()) << lifted.Error();
    auto liftedClient = lifted.Client();
    EXPECT_EQ(Read(*liftedClient, greedy.AccessToken, node + "/Pilot").Body.value("value", Json(0)), Json());
    const Answer again = Write(*liftedClient, greedy.AccessToken, node + "/Pilot", 7, "c", 1);
    EXPECT_EQ(again.Status, 200);
    EXPECT_EQ(again.Body.value("applied", false), true);
}

} // namespace
