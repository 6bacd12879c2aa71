#include "support/CloudCalls.h"
#include "support/RawConnection.h"
#include "support/SharedCloud.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using namespace cloudtest;
using namespace std::chrono_literals;
using Json = nlohmann::json;

using HostileClients = SharedCloudTest;

// body sent as chunks of 8 KiB, each announced with its own size line.
std::string _chunked(const std::string& head, const std::string& body)
{
    std::string bytes = head + "Transfer-Encoding: chunked\r\n\r\n";
    for (std::size_t at = 0; at < body.size(); at += 8192)
    {
        const std::string chunk = body.substr(at, 8192);
        char size[16];
        std::snprintf(size, sizeof(size), "%zx\r\n", chunk.size());
        bytes += size + chunk + "\r\n";
    }
    return bytes + "0\r\n\r\n";
}

TEST_F(HostileClients, ABodyOverTheLimitIsRefusedHoweverItIsFramedOnEveryRoute)
{
    const Session player = SignUp(Client(), NewDeviceSecret());
    const std::string node = "users/" + player.UserId + "/Cargo";
    ASSERT_EQ(Write(Client(), player.AccessToken, node, "small", "c", 1).Status, 200);

    // Each body is one the route would take if it were small: only its size is wrong.
    const std::string padding(300 * 1024, 'x');
    const std::string write = Json{{"value", padding}, {"clientId", "c"}, {"seq", 2}}.dump();
    const std::string signUp = Json{{"deviceSecret", NewDeviceSecret()}, {"pad", padding}}.dump();
    const std::string auth = "Authorization: Bearer " + player.AccessToken + "\r\n";
    struct Case
    {
        std::string Head;
        const std::string& Body;
    };
    const Case cases[] = {
        {"PUT /v1/nodes/" + node + " HTTP/1.1\r\nHost: h\r\n" + auth, write},
        {"PUT /v1/nodes/" + node + " HTTP/1.1\r\nHost: h\r\n", write},
        {"POST /v1/auth/anonymous HTTP/1.1\r\nHost: h\r\n", signUp},
        {"GET /health HTTP/1.1\r\nHost: h\r\n", padding},
        {"POST /no/such/route HTTP/1.1\r\nHost: h\r\n", padding},
    };
    for (const Case& c : cases)
        for (const bool chunked : {true, false})
        {
            RawConnection raw(SharedPort());
            ASSERT_TRUE(raw.Connected());
            raw.Send(chunked ? _chunked(c.Head, c.Body)
                             : c.Head + "Content-Length: " + std::to_string(c.Body.size()) + "\r\n\r\n" + c.Body);
            // The refusal comes before the body is read and the connection closes; a
            // client still sending may see the close as a reset before it reads the answer.
            const std::string answer = raw.ReadUntilClosed(10s);
            EXPECT_TRUE(answer.empty() || answer.rfind("HTTP/1.1 413", 0) == 0) << c.Head << answer.substr(0, 80);
            EXPECT_TRUE(raw.ClosedWithin(1s)) << c.Head;
        }
    EXPECT_TRUE(Read(Client(), player.AccessToken, node).Body["value"] == "small"); // no 300 KiB dump on failure
    // The refused sign-up made no account: the same secret now signs up a new player.
    EXPECT_EQ(Post(Client(), "/v1/auth/anonymous", {{"deviceSecret", Json::parse(signUp)["deviceSecret"]}}).Status,
              200);
}

TEST_F(HostileClients, TwoPipelinedRequestsAreBothAnswered)
{
    RawConnection raw(SharedPort());
    const std::string probe = "GET /health HTTP/1.1\r\nHost: h\r\n\r\n";
    ASSERT_TRUE(raw.Send(probe + probe + "GET /no/such/route HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n"));
    const std::string answers = raw.ReadUntilClosed(10s);
    EXPECT_EQ(CountAnswers(answers), 3) << answers;
    EXPECT_NE(answers.find("HTTP/1.1 404"), std::string::npos);
}

TEST_F(HostileClients, SlowClientsAreCutAtTheirDeadlineAndNeverStarveOthers)
{
    // Fewer request threads than slow clients: a thread per open connection would leave
    // none for the probe.
    CloudProcess service(Cluster(), {.More = {{"Threads", 4}, {"RequestSeconds", 1}, {"IdleSeconds", 1}}});
    ASSERT_TRUE(service.Start()) << service.Error();
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 40; ++i)
        slow.push_back(std::make_unique<RawConnection>(service.Port()));
    std::atomic<bool> done = false;
    // Each slow client sends its head one byte at a time, a byte every 100 ms, never ending it.
    std::thread trickle([&] {
        slow[0]->Send("GET /health HTTP/1.1\r\n");
        for (std::size_t i = 1; i < slow.size(); ++i)
            slow[i]->Send("G");
        while (!done)
        {
            for (auto& connection : slow)
                connection->Send("x");
            std::this_thread::sleep_for(100ms);
        }
    });
    std::this_thread::sleep_for(300ms);
    auto probe = service.Client();
    probe->set_read_timeout(3);
    EXPECT_EQ(ToAnswer(probe->Get("/health")).Status, 200);
    for (auto& connection : slow)
        EXPECT_TRUE(connection->ClosedWithin(10s));
    EXPECT_EQ(slow[0]->ReadUntilClosed(0ms).rfind("HTTP/1.1 408", 0), 0u);
    // A connection opened and never used is closed too.
    RawConnection idle(service.Port());
    EXPECT_TRUE(idle.ClosedWithin(10s));
    done = true;
    trickle.join();
}

TEST_F(HostileClients, ClientsThatNeverReadTheirAnswersHoldNoRequestThread)
{
    CloudProcess service(Cluster(), {.More = {{"Threads", 2}}});
    ASSERT_TRUE(service.Start()) << service.Error();
    auto client = service.Client();
    const Session player = SignUp(*client, NewDeviceSecret());
    const std::string record = "users/" + player.UserId;
    for (int part = 0; part < 4; ++part) // a record of 800 KB, within the quota
        ASSERT_EQ(Write(*client, player.AccessToken, record + "/Part" + std::to_string(part),
                        std::string(200 * 1000, 'r'), "c", part + 1)
                      .Status,
                  200);
    // Each asks for the record twenty times at once and reads none of it: far more than
    // the sockets' buffers hold.
    std::string asks;
    for (int i = 0; i < 20; ++i)
        asks += "GET /v1/nodes/" + record + " HTTP/1.1\r\nHost: h\r\nAuthorization: Bearer " + player.AccessToken +
                "\r\n\r\n";
    std::vector<std::unique_ptr<RawConnection>> deaf;
    for (int i = 0; i < 6; ++i)
    {
        deaf.push_back(std::make_unique<RawConnection>(service.Port()));
        ASSERT_TRUE(deaf.back()->Send(asks));
    }
    std::this_thread::sleep_for(300ms);
    auto probe = service.Client();
    probe->set_read_timeout(3);
    EXPECT_EQ(ToAnswer(probe->Get("/health")).Status, 200);
}

} // namespace
