/*
 * Follows a player's node through writes and reads it back after them, to pin down what the
 * service stores. A write names a path, a value, a client id and a number; the value replaces what
 * was at the path, and the number decides whether the write is applied or answered as a duplicate.
 * A test therefore raises its number with each new write and repeats one only to check that rule.
 */
#include "support/CloudCalls.h"
#include "support/SharedCloud.h"

namespace
{
using namespace cloudtest;
using Json = nlohmann::json;

using NodeWrites = SharedCloudTest;

// What the game does at its first start and in play: find no record, create it, then write
// one field at a time; a later start finds it all again.
TEST_F(NodeWrites, ThePlayersRecordIsCreatedUpdatedFieldByFieldAndFoundAgain)
{
    const std::string secret = NewDeviceSecret();
    const Session player = SignUp(Client(), secret);
    const std::string node = "users/" + player.UserId;
    // A node never written reads as a null value, which is how the game tells that it must create
    // the record.
    EXPECT_EQ(Read(Client(), player.AccessToken, node).Body, (Json{{"value", nullptr}}));

    Json record = {{"IsTest", false}, {"CurrLevel", 0},  {"CurrTextureIndex", 0},
                   {"Life", 0},       {"CurrItems", ""}, {"ItemsUnlocked", ""},
                   {"Gold", 0}};
    // The whole record takes number 1, the twenty field writes 2 to 21 and ItemsUnlocked 22. A
    // number used twice would still answer 200 but store nothing.
    std::int64_t seq = 1;
    ASSERT_EQ(Write(Client(), player.AccessToken, node, record, "install-1", seq).Body["applied"], true);
    for (int level = 1; level <= 20; ++level)
    {
        // The level, the gold, the kits and the ships follow the service's rules (RunsTest,
        // ShopTest): fields of no rule here.
        const char* field = level % 2 == 0 ? "CurrItems" : "Pilot";
        // The local copy follows each write and is compared with the stored node at the end. Even
        // levels leave CurrItems at 200 and odd ones leave Pilot at 190; Pilot is not in the first
        // record, so its first write creates it.
        record[field] = level * 10;
        ASSERT_EQ(
            Write(Client(), player.AccessToken, node + "/" + field, level * 10, "install-1", ++seq).Status,
            200);
    }
    record["ItemsUnlocked"] = "0";
    ASSERT_EQ(Write(Client(), player.AccessToken, node + "/ItemsUnlocked", "0", "install-1", ++seq).Status,
              200);

    // The same device secret must lead back to the same user: with another user's token the reads
    // of this node would be refused.
    const Session later = SignUp(Client(), secret);
    EXPECT_EQ(Read(Client(), later.AccessToken, node).Body["value"], record);
    EXPECT_EQ(Read(Client(), later.AccessToken, node + "/Pilot").Body["value"], 190);
}

TEST_F(NodeWrites, AWriteReplacesTheWholeSubtree)
{
    const Session player = SignUp(Client(), NewDeviceSecret());
    const std::string node = "users/" + player.UserId;
    struct Step
    {
        std::string Path;
        Json Value;
        Json Expected; // the whole node afterwards
    };
    // The steps build on one another. An empty object stores nothing, so writing it to a removes
    // that key; null removes b, and as b was the last key the whole node then reads as null. The
    // last step shows that an array comes back as an array, not as an object with numbered keys.
    const Step steps[] = {
        {node, {{"a", {{"x", 1}, {"y", 2}}}, {"b", 3}}, {{"a", {{"x", 1}, {"y", 2}}}, {"b", 3}}},
        {node + "/a", {{"z", 4}}, {{"a", {{"z", 4}}}, {"b", 3}}},
        {node + "/b/c", 5, {{"a", {{"z", 4}}}, {"b", {{"c", 5}}}}}, // a leaf turned into an object
        {node + "/a", Json::object(), {{"b", {{"c", 5}}}}},
        {node + "/b", nullptr, nullptr},
        {node, {{"list", {1, {{"in", "array"}}}}}, {{"list", {1, {{"in", "array"}}}}}},
    };
    std::int64_t seq = 0;
    for (const Step& step : steps)
    {
        ASSERT_EQ(Write(Client(), player.AccessToken, step.Path, step.Value, "c", ++seq).Status, 200)
            << step.Path;
        EXPECT_EQ(Read(Client(), player.AccessToken, node).Body["value"], step.Expected) << step.Path;
    }
}

TEST_F(NodeWrites, AWriteIsAppliedOnceAndNeverOverAnAlreadyNewerOne)
{
    const Session player = SignUp(Client(), NewDeviceSecret());
    const std::string cargo = "users/" + player.UserId + "/CurrItems";
    struct Step
    {
        std::string ClientId;
        std::int64_t Seq;
        // No two steps write the same value, so the stored one tells which write it came from.
        int Value;
        bool Applied;
        int Stored;
    };
    // After phone 5, phone 5 and 4 are refused because neither is above the highest number applied
    // for phone. Tablet 1 is applied although phone has reached 9, and it does not reset phone: 9
    // is still a duplicate and leaves the tablet's 10, while 10 goes through.
    const Step steps[] = {
        {"phone", 5, 50, true, 50},  {"phone", 5, 51, false, 50}, // the same write retried
        {"phone", 4, 40, false, 50},                              // an older write arriving late
        {"phone", 9, 90, true, 90},                               // gaps are fine
        {"tablet", 1, 10, true, 10},                              // each install counts on its own
        {"phone", 9, 99, false, 10}, {"phone", 10, 100, true, 100},
    };
    for (const Step& step : steps)
    {
        const Answer answer = Write(Client(), player.AccessToken, cargo, step.Value, step.ClientId, step.Seq);
        // A duplicate is answered with 200 as well, so a client that retries sees success; only
        // the body tells the two apart.
        ASSERT_EQ(answer.Status, 200);
        EXPECT_EQ(answer.Body["applied"], step.Applied) << step.ClientId << " " << step.Seq;
        if (!step.Applied)
        {
            EXPECT_EQ(answer.Body["duplicate"], true);
        }
        EXPECT_EQ(Read(Client(), player.AccessToken, cargo).Body["value"], step.Stored);
    }
}

TEST_F(NodeWrites, OversizedDeepAndMalformedBodiesAreRefusedAndChangeNothing)
{
    const Session player = SignUp(Client(), NewDeviceSecret());
    const std::string node = "users/" + player.UserId;
    ASSERT_EQ(Write(Client(), player.AccessToken, node, {{"CurrItems", 1}}, "c", 1).Status, 200);

    // 300 KiB of text between quotes, which makes it a valid JSON string: its size alone is wrong.
    const std::string bigText = std::string(1, '"').append(300 * 1024, 'x').append(1, '"');
    // Wraps the number 1 in 63 objects. The node's own path has two segments, so the innermost key
    // would lie at level 65 of the tree.
    std::string deepKeys = "1";
    for (int depth = 0; depth < 63; ++depth)
        deepKeys = "{\"k\":" + deepKeys + "}";
    // Left out, the second argument supplies a good clientId and seq, so that only the value can
    // be at fault; the cases about those two fields pass their own text.
    const auto body = [](const std::string& value,
                         const std::string& rest = ",\"clientId\":\"c\",\"seq\":2") {
        std::string text = "{\"value\":";
        text.append(value).append(rest).append("}");
        return text;
    };
    struct Case
    {
        const char* What;
        std::string Body;
        int Status;
    };
    const Case cases[] = {
        {"over 256 KiB", body(bigText), 413},
        {"brackets nested 70 deep", body(std::string(70, '[') + std::string(70, ']')), 413},
        {"keys nested below the tree's depth", body(deepKeys), 413},
        {"not JSON", "{\"value\":", 400},
        {"not an object", "[1,2]", 400},
        {"invalid UTF-8", body("\"\xff\xfe\""), 400},
        {"no value", "{\"clientId\":\"c\",\"seq\":2}", 400},
        {"no seq", body("1", ",\"clientId\":\"c\""), 400},
        {"a text seq", body("1", ",\"clientId\":\"c\",\"seq\":\"2\""), 400},
        {"a negative seq", body("1", ",\"clientId\":\"c\",\"seq\":-2"), 400},
        {"a fractional seq", body("1", ",\"clientId\":\"c\",\"seq\":2.5"), 400},
        {"a bad clientId", body("1", ",\"clientId\":\"a/b\",\"seq\":2"), 400},
        {"a bad key in the value", body("{\"a b\":1}"), 400},
        {"an empty key in the value", body("{\"\":1}"), 400},
    };
    for (const Case& c : cases)
    {
        const Answer answer = WriteRaw(Client(), player.AccessToken, node, c.Body);
        EXPECT_EQ(answer.Status, c.Status) << c.What;
        EXPECT_TRUE(answer.Body.contains("error")) << c.What;
    }
    EXPECT_EQ(Read(Client(), player.AccessToken, node).Body["value"], (Json{{"CurrItems", 1}}));
    // Number 2 is the one the refused bodies carried. That it is applied now shows that a refused
    // body does not use up its number.
    EXPECT_EQ(Write(Client(), player.AccessToken, node, {{"CurrItems", 2}}, "c", 2).Body["applied"], true);
}

} // namespace
