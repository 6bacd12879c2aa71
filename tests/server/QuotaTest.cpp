/*
 * Starts services with quota settings of their own and fills players' records up to the limits. A
 * write is judged by what the whole record would hold afterwards, in leaves and in bytes, and one
 * over either limit gets 413 and leaves the record as it was. The other tests tie the largest
 * quota to the 4 MiB answer the game accepts.
 */
#include "support/CloudCalls.h"
#include "support/SharedCloud.h"

namespace
{
using namespace cloudtest;
using Json = nlohmann::json;

using Quota = SharedCloudTest;

// Builds a flat object of count keys, k0, k1 and so on, each with a text of valueLength bytes, so
// a case can set leaves and bytes apart.
Json _leaves(int count, int valueLength)
{
    Json tree = Json::object();
    for (int i = 0; i < count; ++i)
    {
        std::string key = "k";
        key += std::to_string(i);
        tree[key] = std::string(static_cast<std::size_t>(valueLength), 'v');
    }
    return tree;
}

TEST_F(Quota, APlayersRecordStaysWithinItsBytesAndLeavesAndARefusedWriteChangesNothing)
{
    // 20 leaves, 4000 bytes of paths and values ("users/<32>/Cargo/kN" is about 50 bytes).
    CloudProcess service(Cluster(), {.More = {{"QuotaLeaves", 20}, {"QuotaBytes", 4000}}});
    ASSERT_TRUE(service.Start()) << service.Error();
    auto client = service.Client();
    const Session player = SignUp(*client, NewDeviceSecret());
    const Session neighbour = SignUp(*client, NewDeviceSecret());
    const std::string root = "users/" + player.UserId;

    struct Case
    {
        const char* Name;
        std::string Path;
        Json Value;
        int Status;
    };
    // The cases run in order on one record. 21 leaves of 1 byte come to about 21 * 51 = 1071
    // bytes, so only the leaf count refuses them; 10 leaves of 400 come to about 10 * 450 = 4500,
    // so only the bytes do.
    const Case cases[] = {
        {"at the leaf quota", root + "/Cargo", _leaves(20, 10), 200},
        {"the same subtree replaced counts once", root + "/Cargo", _leaves(20, 12), 200},
        {"one leaf more elsewhere", root + "/CurrItems", 5, 413},
        {"more leaves in one write than the quota", root + "/Cargo", _leaves(21, 1), 413},
        {"fewer leaves, each larger, over the bytes", root + "/Cargo", _leaves(10, 400), 413},
        {"shrunk to make room", root + "/Cargo", _leaves(10, 10), 200},
        {"then the leaf elsewhere fits", root + "/CurrItems", 5, 200},
    };
    std::int64_t seq = 0;
    // Changes only after an accepted write, so after a refused one the read is compared with the
    // record as it stood before.
    Json expected = nullptr;
    for (const Case& c : cases)
    {
        const Answer answer = Write(*client, player.AccessToken, c.Path, c.Value, "q", ++seq);
        EXPECT_EQ(answer.Status, c.Status) << c.Name;
        if (c.Status == 413)
        {
            EXPECT_EQ(answer.Body["quotaLeaves"], 20) << c.Name;
            --seq; // a refused write's number was not taken: the next write may use it
        }
        else
            expected = Read(*client, player.AccessToken, root).Body["value"];
        EXPECT_TRUE(Read(*client, player.AccessToken, root).Body["value"] == expected) << c.Name;
    }
    EXPECT_EQ(Read(*client, player.AccessToken, root + "/CurrItems").Body["value"], 5);
    // Each player has a quota of its own.
    EXPECT_EQ(Write(*client, neighbour.AccessToken, "users/" + neighbour.UserId + "/Cargo", _leaves(20, 10), "q", 1)
                  .Status,
              200);
}

TEST_F(Quota, AFullRecordAtTheLargestQuotaReadsBackWithinWhatTheGameAccepts)
{
    // The largest quota the settings allow, filled with leaves of the longest paths.
    const std::int64_t leaves = 1000;
    // Room is kept for the rest of the answer: 4194304 - 65536 - 16 * 1000 = 4112768 bytes.
    const std::int64_t bytes = 4 * 1024 * 1024 - 64 * 1024 - 16 * leaves;
    CloudProcess service(Cluster(), {.More = {{"QuotaLeaves", leaves}, {"QuotaBytes", bytes}}});
    ASSERT_TRUE(service.Start()) << service.Error();
    auto client = service.Client();
    const Session player = SignUp(*client, NewDeviceSecret());
    const std::string root = "users/" + player.UserId;
    // Values of quotes and backslashes, which the answer escapes as the store keeps them.
    const std::string value(100 * 1024, '"');
    int written = 0; // until the quota refuses one
    // At most 200 leaves are written, far below 1000, so it is the bytes that run out. The number
    // at the end keeps the keys distinct once the letters repeat after 26.
    for (int i = 0; i < 200; ++i)
    {
        const Answer answer = Write(*client, player.AccessToken, root + "/" + std::string(100, 'a' + i % 26) +
                                                                  std::to_string(i),
                                    value, "q", i + 1);
        if (answer.Status != 200)
            break;
        ++written;
    }
    // Without this, a first write refused for some other reason would leave a tiny record that
    // passes the size check.
    ASSERT_GT(written, 3);
    // Fetched directly because the size of the raw body is what counts here, not its parsed value.
    auto read = client->Get("/v1/nodes/" + root, {{"Authorization", "Bearer " + player.AccessToken}});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->status, 200);
    EXPECT_LE(read->body.size(), 4u * 1024 * 1024);
}

TEST_F(Quota, SettingsThatWouldLetARecordGrowPastWhatTheGameReadsAreRefused)
{
    // By the sum in the test above, 100000 leaves would leave only 4194304 - 65536 - 1600000 =
    // 2528768 bytes, less than the 4 MiB asked for, so the service must not start.
    CloudProcess service(Cluster(), {.More = {{"QuotaLeaves", 100000}, {"QuotaBytes", 4 * 1024 * 1024}}});
    EXPECT_FALSE(service.Start());
}

} // namespace
