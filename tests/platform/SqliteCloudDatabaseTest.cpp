#include "platform/SqliteCloudDatabase.h"

#include "engine/core/Log.h"
#include "platform/support/StoreHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

namespace
{
using platform::DatabaseResult;
using platform::RequestStatus;
using Json = nlohmann::json;

class SqliteCloudDatabaseTest : public ::testing::Test
{
protected:
    SqliteCloudDatabaseTest() { engine::Log::SetEcho(false); }
    ~SqliteCloudDatabaseTest() override { engine::Log::SetEcho(true); }

    DatabaseResult Read(const std::string& path)
    {
        int calls = 0;
        DatabaseResult result;
        Database.GetValue(path, [&](const DatabaseResult& r) {
            ++calls;
            result = r;
        });
        Harness.Settle();
        EXPECT_EQ(calls, 1) << path;
        return result;
    }

    // The value at path, parsed; null when absent or when the read did not succeed.
    Json ReadJson(const std::string& path)
    {
        const DatabaseResult result = Read(path);
        EXPECT_EQ(result.Status, RequestStatus::SUCCESS) << path << ": " << result.Error;
        return result.RawJson ? Json::parse(*result.RawJson) : Json();
    }

    // Rows in the node table, counted straight from the file.
    int NodeRows()
    {
        Harness.Store->Flush();
        sqlite3* db = nullptr;
        sqlite3_open(Harness.Store->FilePath().c_str(), &db);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM nodes", -1, &statement, nullptr);
        const int rows = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return rows;
    }

    // Writes a row straight into the file, past every check of the game, as a file
    // damaged outside the game would hold it.
    void InsertRow(const std::string& path, const std::string& value)
    {
        Harness.Store->Flush();
        sqlite3* db = nullptr;
        sqlite3_open(Harness.Store->FilePath().c_str(), &db);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO nodes(path, value) VALUES(?1, ?2)", -1, &statement, nullptr);
        sqlite3_bind_text(statement, 1, path.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, value.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }

    platform::test::StoreHarness Harness;
    platform::SqliteCloudDatabase Database{*Harness.Store, Harness.Completions};
};

std::string _nestedArrays(std::size_t depth)
{
    return std::string(depth, '[') + std::string(depth, ']');
}

std::string _deepPath(const std::string& root, std::size_t segments)
{
    std::string path = root;
    for (std::size_t i = 0; i < segments; ++i)
        path += "/n";
    return path;
}

TEST_F(SqliteCloudDatabaseTest, AbsentNodeReadsAsSuccessWithNull)
{
    const DatabaseResult result = Read("users/nobody");
    EXPECT_EQ(result.Status, RequestStatus::SUCCESS);
    EXPECT_FALSE(result.RawJson.has_value());
}

TEST_F(SqliteCloudDatabaseTest, ReadsAndWritesApplyInIssueOrder)
{
    // Everything is issued before the worker is waited for: each read must see exactly
    // the writes issued before it, whichever of the two write calls made them.
    std::vector<std::optional<std::string>> seen;
    for (int i = 0; i < 300; ++i)
    {
        if (i % 2 == 0)
            Database.SetValue("users/u1/Gold", i);
        else
            Database.SetRawJson("users/u1/Gold", std::to_string(i));
        if (i % 25 == 0)
            Database.GetValue("users/u1/Gold", [&](const DatabaseResult& r) { seen.push_back(r.RawJson); });
    }
    Harness.Settle();
    ASSERT_EQ(seen.size(), 12u);
    for (std::size_t k = 0; k < seen.size(); ++k)
        EXPECT_EQ(seen[k], std::to_string(k * 25));
    EXPECT_EQ(ReadJson("users/u1/Gold"), 299);
}

TEST_F(SqliteCloudDatabaseTest, ReadAssemblesTheSubtreeBelowAPath)
{
    Database.SetValue("users/u1", Json{{"Gold", 5}, {"ItemsUnlocked", "0,3"}, {"Ship", {{"Shield", true}}}});
    Database.SetValue("users/u2/Gold", 7);
    Database.SetValue("users/u1-x/Gold", 1); // sorts next to "users/u1/...": must stay out of u1
    Database.SetValue("users/u10/Gold", 2);

    EXPECT_EQ(ReadJson("users/u1"),
              Json({{"Gold", 5}, {"ItemsUnlocked", "0,3"}, {"Ship", {{"Shield", true}}}}));
    EXPECT_EQ(ReadJson("users"),
              Json({{"u1", {{"Gold", 5}, {"ItemsUnlocked", "0,3"}, {"Ship", {{"Shield", true}}}}},
                    {"u1-x", {{"Gold", 1}}},
                    {"u10", {{"Gold", 2}}},
                    {"u2", {{"Gold", 7}}}}));
    EXPECT_EQ(ReadJson("users/u1/Ship/Shield"), true);
    EXPECT_TRUE(ReadJson("users/u").is_null()); // a prefix of a key is not a node
}

TEST_F(SqliteCloudDatabaseTest, WriteReplacesTheWholeSubtree)
{
    struct Step
    {
        const char* Path;
        Json Value;
        Json Expected; // the value of "a" afterwards
    };
    const std::vector<Step> steps = {
        {"a", {{"b", 1}, {"c", {{"d", 2}}}}, {{"b", 1}, {"c", {{"d", 2}}}}},
        {"a", {{"e", 3}}, {{"e", 3}}},                         // old children go
        {"a/e/f", "deep", {{"e", {{"f", "deep"}}}}},           // a leaf on the way becomes an object
        {"a", Json::array({1, 2, 3}), Json::array({1, 2, 3})}, // arrays are one leaf
        {"a/g", 4.5, {{"g", 4.5}}},                            // a leaf above is replaced
        {"a/g", Json(nullptr), Json()},                        // null removes
        {"a", {{"h", 1}}, {{"h", 1}}},
        {"a", Json::object(), Json()}, // so does {}
    };
    for (const Step& step : steps)
    {
        Database.SetValue(step.Path, step.Value);
        EXPECT_EQ(ReadJson("a"), step.Expected)
            << "after writing " << step.Value.dump() << " at " << step.Path;
    }
    EXPECT_EQ(NodeRows(), 0);
}

TEST_F(SqliteCloudDatabaseTest, RawJsonRoundTripsAPlayerRecord)
{
    const std::string record = R"({"IsTest":false,"CurrLevel":4,"CurrTextureIndex":2,"Life":1,)"
                               R"("CurrItems":"","ItemsUnlocked":"0,2","Gold":350})";
    Database.SetRawJson("users/abc", record);
    EXPECT_EQ(ReadJson("users/abc"), Json::parse(record));
    EXPECT_EQ(ReadJson("users/abc/CurrItems"), ""); // an empty text is a value, not an absent node
}

TEST_F(SqliteCloudDatabaseTest, InvalidPathsAndKeysAreRefusedWithNothingWritten)
{
    const std::vector<std::string> badPaths = {
        "",
        "/users",
        "users/",
        "users//u1",
        "users/../u1",
        "..",
        "users/u1.Gold",
        "users/u\n1",
        std::string("users/u\0", 8),
        "users/u 1",
        "users/ü",
        "users/$u",
        "users/u#",
        "users/u[0]",
    };
    for (const std::string& path : badPaths)
    {
        Database.SetValue(path, 1);
        Database.SetRawJson(path, "2");
        const DatabaseResult result = Read(path);
        EXPECT_EQ(result.Status, RequestStatus::FAILURE) << path;
        EXPECT_NE(result.Error.find("invalid path"), std::string::npos) << result.Error;
    }
    // A bad key anywhere inside a value refuses the whole write, good siblings included.
    const std::vector<Json> badValues = {
        {{"good", 1}, {"bad/key", 2}},
        {{"good", 1}, {"..", 2}},
        {{"good", {{"", 1}}}},
        {{"good", {{"dotted.key", 1}}}},
    };
    for (const Json& value : badValues)
        Database.SetValue("users/u1", value);
    Database.SetRawJson("users/u1", "{\"good\": 1, \"no good\": 2}");
    Database.SetRawJson("users/u1", "{\"good\": "); // not JSON at all
    EXPECT_TRUE(ReadJson("users/u1").is_null());
    EXPECT_EQ(NodeRows(), 0);
}

TEST_F(SqliteCloudDatabaseTest, DamagedRowsNestedTooDeepAreSkippedAndTheRestIsRead)
{
    Database.SetRawJson("users/u1", R"({"Gold": 350, "CurrLevel": 4})");
    struct Row
    {
        std::string Path;
        std::string Value;
    };
    const Row damaged[] = {
        {_deepPath("users/u1/Junk", 100000), "1"}, // 100,000 path segments
        {_deepPath("users/u1", 31), "1"},          // one segment more than a path may have
        {"users/u1/Deep", _nestedArrays(1000)},    // a value 1,000 arrays deep (SQLite stores up to 2,000)
        {_deepPath("users/u1/Mixed", 20), _nestedArrays(50)}, // path and value together
    };
    for (const Row& row : damaged)
        InsertRow(row.Path, row.Value);

    engine::Log::ResetCounts();
    EXPECT_EQ(ReadJson("users/u1"), Json::parse(R"({"Gold": 350, "CurrLevel": 4})"));
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 1u);
    EXPECT_NE(engine::Log::LastLine().find("Skipped 4 damaged"), std::string::npos)
        << engine::Log::LastLine();
    EXPECT_EQ(NodeRows(), 6); // reading changes nothing in the file

    // Thirty segments and a shallow value are within what the game writes, and read back.
    Database.SetValue(_deepPath("users/u2", 28), Json::parse("[[1]]"));
    EXPECT_EQ(ReadJson(_deepPath("users/u2", 28)), Json::parse("[[1]]"));
}

TEST_F(SqliteCloudDatabaseTest, ARowThatNoTreeCanHoldIsDroppedAndNamedAndTheRestIsRead)
{
    Database.SetRawJson("users/u1", R"({"Gold": 350, "CurrLevel": 4, "Name": "Ann"})");
    struct Row
    {
        std::string Path;
        std::string Value;
    };
    const Row damaged[] = {
        {"users/u1/Nick", R"("\ud800")"}, // a lone surrogate: no JSON text
        {"users/u1/Gold/a", "1"},         // under the leaf "Gold"
        {"users/u1/Name/b/c", "2"},       // two levels under the leaf "Name"
    };
    for (const Row& row : damaged)
        InsertRow(row.Path, row.Value);

    engine::Log::ResetCounts();
    EXPECT_EQ(ReadJson("users/u1"), Json::parse(R"({"Gold": 350, "CurrLevel": 4, "Name": "Ann"})"));
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 1u);
    EXPECT_EQ(engine::Log::LastLine(), "[SqliteCloudDatabase.GetValue] Dropped 3 damaged node(s) under "
                                       "\"users/u1\": users/u1/Gold/a (under a leaf), users/u1/Name/b/c "
                                       "(under a leaf), users/u1/Nick (not JSON); the rest is read");
    EXPECT_EQ(NodeRows(), 6); // reading changes nothing in the file
}

TEST_F(SqliteCloudDatabaseTest, ValuesNestedTooDeepAreRefusedWithNothingWritten)
{
    engine::Log::ResetCounts();
    Database.SetRawJson("users/u1", R"({"Gold": 1, "Junk": )" + _nestedArrays(30000) + "}");
    Database.SetValue(_deepPath("users/u1", 20), Json::parse(_nestedArrays(50)));
    Harness.Store->Flush();
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 2u);
    EXPECT_NE(engine::Log::LastLine().find("deeper than 64"), std::string::npos) << engine::Log::LastLine();
    EXPECT_EQ(NodeRows(), 0);
}

TEST_F(SqliteCloudDatabaseTest, SeedsOnlyAnEmptyDatabase)
{
    const std::vector<platform::SqliteCloudDatabase::SeedNode> seed = {
        {"Difficulties", R"({"Boxes": "3,4,5", "Value": "1,2,3"})"},
        {"Difficulties_test", R"({"Boxes": "1,1,1", "Value": "test 1,test 2,test 3"})"},
    };
    Database.SeedIfEmpty(seed);
    EXPECT_EQ(ReadJson("Difficulties"), Json::parse(seed[0].Json));
    EXPECT_EQ(ReadJson("Difficulties_test"), Json::parse(seed[1].Json));

    // The next start finds the records (edited in the meantime) and keeps them.
    Database.SetValue("Difficulties/Boxes", "9");
    Database.SeedIfEmpty(seed);
    EXPECT_EQ(ReadJson("Difficulties/Boxes"), "9");
}

TEST_F(SqliteCloudDatabaseTest, BadSeedWritesNothing)
{
    Database.SeedIfEmpty({{"Difficulties", R"({"Boxes": "3"})"}, {"Difficulties_test", "{not json"}});
    Database.SeedIfEmpty({{"Difficulties", R"({"Boxes": "3"})"}, {"../test", "{}"}});
    EXPECT_EQ(NodeRows(), 0);
}

TEST_F(SqliteCloudDatabaseTest, SurvivesAReopenOfTheFile)
{
    Database.SetValue("users/u1/Gold", 12);
    Harness.Store->Flush();
    platform::SqliteStore reopened(Harness.Folder.Path(), platform::test::StoreHarness::FILE_NAME);
    platform::SqliteCloudDatabase again(reopened, Harness.Completions);
    std::optional<std::string> value;
    again.GetValue("users/u1/Gold", [&](const DatabaseResult& r) { value = r.RawJson; });
    reopened.Flush();
    Harness.Completions.DrainCompletions();
    EXPECT_EQ(value, "12");
}

} // namespace
