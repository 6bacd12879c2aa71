/*
 * Signs players up with the service and checks over HTTP which node paths a token opens. A player
 * reads and writes the node under their own user id, only reads the difficulty records, and gets
 * 403 elsewhere. Each test makes new players, so no test relies on another's nodes.
 */
#include "support/CloudCalls.h"
#include "support/SharedCloud.h"

#include <fstream>
#include <sstream>

namespace
{
using namespace cloudtest;
using Json = nlohmann::json;

using NodeAccess = SharedCloudTest;

TEST_F(NodeAccess, ATokenReadsAndWritesOnlyItsOwnUsersNode)
{
    const Session a = SignUp(Client(), NewDeviceSecret());
    const Session b = SignUp(Client(), NewDeviceSecret());
    // The last check compares this 7 with what b reads, to show that a's refused writes left it
    // alone, so the test stops here if it was not stored.
    ASSERT_EQ(Write(Client(), b.AccessToken, "users/" + b.UserId, {{"CurrItems", 7}}, "b", 1).Status, 200);

    struct Case
    {
        std::string Path;
        int ReadStatus;
        int WriteStatus;
    };
    const Case cases[] = {
        {"users/" + a.UserId, 200, 200},
        {"users/" + a.UserId + "/CurrItems", 200, 200},
        {"users/" + a.UserId + "/" + std::string(768, 'g'), 200, 200}, // the game's longest segment
        {"users/" + b.UserId, 403, 403},
        {"users/" + b.UserId + "/CurrItems", 403, 403},
        {"users", 403, 403},
        {"Difficulties", 200, 403},
        {"Difficulties_test/Boxes", 200, 403},
        {"Secrets", 403, 403},
    };
    std::int64_t seq = 0;
    for (const Case& c : cases)
    {
        // Read before written, a's own paths hold nothing yet, and a missing node still answers
        // 200.
        EXPECT_EQ(Read(Client(), a.AccessToken, c.Path).Status, c.ReadStatus) << c.Path;
        EXPECT_EQ(Write(Client(), a.AccessToken, c.Path, 1, "a", ++seq).Status, c.WriteStatus) << c.Path;
    }
    EXPECT_EQ(Read(Client(), b.AccessToken, "users/" + b.UserId).Body["value"], (Json{{"CurrItems", 7}}));
}

TEST_F(NodeAccess, TheDifficultyRecordsAreTheShippedOnesAndStaySo)
{
    const Session player = SignUp(Client(), NewDeviceSecret());
    std::ifstream file(STARHAUL_SOURCE_DIR "/resources/difficulty/Difficulties.json");
    std::stringstream text;
    text << file.rdbuf();
    // If the file cannot be read the text is empty and parse throws, which fails the test.
    const Json shipped = Json::parse(text.str());

    EXPECT_EQ(Write(Client(), player.AccessToken, "Difficulties/Boxes", "1,1,1", "p", 1).Status, 403);
    const Answer read = Read(Client(), player.AccessToken, "Difficulties");
    ASSERT_EQ(read.Status, 200);
    EXPECT_EQ(read.Body["value"], shipped);
}

TEST_F(NodeAccess, BadPathSegmentsAreRefusedBeforeTheyReachTheStore)
{
    const Session player = SignUp(Client(), NewDeviceSecret());
    const std::string own = "users/" + player.UserId;
    // Each path starts with the player's own node, so access is not what refuses it: 400 instead
    // of 403 shows the path check at work.
    const std::string paths[] = {
        own + "/..",     own + "//Gold", own + "/",          own + "/a%20b",
        own + "/%2e%2e", own + "/a%00b", own + "/Gold%2F..", own + "/" + std::string(769, 'g'),
        own + "/%C3%A9", own + "/a'b"};
    auto raw = NewClient();
    raw->set_url_encode(false); // the path goes out exactly as written
    for (const std::string& path : paths)
    {
        EXPECT_EQ(Read(*raw, player.AccessToken, path).Status, 400) << path;
        EXPECT_EQ(Write(*raw, player.AccessToken, path, 1, "p", 1).Status, 400) << path;
    }
}

} // namespace
