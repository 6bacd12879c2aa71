// Damaged saves, stores and records, one row each, met by the real game: a good start
// makes a player in a fresh data folder, the row damages one thing, and a second normal
// start (headless, 300 frames: sign-in and the profile) must name the damage in one line
// and leave every stored thing it did not repair as it was.
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& text)
{
    // The stream is a temporary, so the file is written out and closed when this statement ends,
    // before the game or SQLite opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Runs one SQL statement on a store file and gives its rows as "a|b" lines, or the error.
std::string Sql(const fs::path& store, const std::string& statement)
{
    // SQLite gives a handle even when opening fails, which is why the message can be read from it
    // and why it is closed on both paths. Without the CREATE flag a missing store is an error and
    // is not made anew by looking at it.
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        out = std::string("error: ") + sqlite3_errmsg(db);
    else
        sqlite3_exec(
            db, statement.c_str(),
            [](void* text, int columns, char** values, char**) {
                // This is the address of out, handed through sqlite3_exec. A row of 1 and 'theirs'
                // is added as "1|theirs" and a line break, and an SQL NULL as the word NULL.
                auto& lines = *static_cast<std::string*>(text);
                for (int c = 0; c < columns; ++c)
                    lines += std::string(c ? "|" : "") + (values[c] ? values[c] : "NULL");
                lines += "\n";
                // Any other value would make sqlite3_exec stop after this row.
                return 0;
            },
            &out, nullptr);
    sqlite3_close(db);
    return out;
}

// Everything a start might change: the saves' bytes, and the store's rows (or its bytes
// when it is no store the game can read).
std::map<std::string, std::string> Stored(const fs::path& folder)
{
    std::map<std::string, std::string> stored;
    for (const char* name : {"playerAuth.json", "preferences.json", "platform.json"})
        if (fs::is_regular_file(folder / name)) // reading a named pipe would wait for a writer
            stored[name] = ReadFile(folder / name);
    // Stored without a test for the file, so the entry exists even when the store does not, and
    // at("cloud.sqlite3") cannot throw later.
    stored["cloud.sqlite3"] = ReadFile(folder / "cloud.sqlite3");
    return stored;
}

std::string StoreRows(const fs::path& folder)
{
    // Rows are compared instead of bytes because SQLite may change the file while the rows stay
    // the same. The ORDER BY makes two readings of equal rows equal as text.
    return Sql(folder / "cloud.sqlite3", "SELECT path, value FROM nodes ORDER BY path") +
           Sql(folder / "cloud.sqlite3", "SELECT id, provider, account FROM users ORDER BY id");
}

// A normal start of the game in folder, with flags of its own; returns what it printed.
std::string NormalStart(const fs::path& folder, const std::string& flags = {})
{
    // The output lies beside the data folder, not in it: it can still be written when the folder
    // is read-only, and it is not copied along with the player's files.
    const fs::path out = folder.parent_path() / (folder.filename().string() + ".out");
    // The flags go in unquoted so that one string can hold an option and its value; the shell
    // splits them.
    const std::string command = std::string("'") + STARHAUL_GAME + "' --headless --frames 300 --data-dir '" +
                                folder.string() + "' " + flags + " >'" + out.string() + "' 2>&1";
    // An EXPECT, since GoogleTest's ASSERT cannot be used in a function that returns a value.
    // After a failed start the output is still returned for the checks that follow.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadFile(out);
}

std::string UserOf(const std::string& log)
{
    std::smatch match;
    static const std::regex s_connected(R"(user \(([A-Za-z0-9_-]+)\) has been connected)");
    // The first connection in the output counts; an empty string means that nobody was connected.
    return std::regex_search(log, match, s_connected) ? match[1].str() : std::string();
}

// What a row leaves alone.
enum class Kept
{
    ALL,           // every save and the store's rows
    ALL_BUT_AUTH,  // the same, except playerAuth.json, which a new sign-in may write again
    STORE_BYTES,   // the damaged store file, byte for byte
    FOREIGN_TABLE, // the foreign file's own table and its rows
    SET_ASIDE,     // the damaged store, byte for byte, under a new name beside a new store
};

// One row of the table. Damage works on a copy of the first player's folder, and Line is searched
// for as plain text, so it can stop before a part that differs from run to run, such as the end of
// the set-aside name.
struct BadInput
{
    const char* Name;
    std::function<void(const fs::path& folder)> Damage;
    const char* Line; // part of the one warning or error line that names the damage
    Kept KeptData;
    bool SameUser; // the start still connects the player of the first start
};

// Overwrites one member of the player's record in the store. The value is JSON text, so a text
// brings its own quotes ("\"lots\"") and a number has none. It is pasted into the SQL as it is and
// must hold no single quote. An UPDATE that matches no row is no error in SQLite: a member the
// first starts never stored would show only as a missing Line.
void SetMember(const fs::path& folder, const char* member, const std::string& jsonValue)
{
    const std::string result =
        Sql(folder / "cloud.sqlite3",
            "UPDATE nodes SET value = '" + jsonValue + "' WHERE path LIKE 'users/%/" + member + "'");
    ASSERT_EQ(result.find("error"), std::string::npos) << result;
}

// SameUser is false mostly where the store itself is lost or unreadable, since the player's record
// lives there; damage to playerAuth.json alone must still lead back to the same player.
const BadInput BAD_INPUTS[] = {
    {"playerAuth.json is not JSON",
     [](const fs::path& f) { WriteFile(f / "playerAuth.json", "{\"AuthType\": 1"); },
     "playerAuth.json: not valid JSON; nothing was read", Kept::ALL_BUT_AUTH, true},
    {"playerAuth.json is empty", [](const fs::path& f) { WriteFile(f / "playerAuth.json", ""); },
     "playerAuth.json: not valid JSON", Kept::ALL_BUT_AUTH, true},
    {"playerAuth.json names its kind as a text",
     [](const fs::path& f) { WriteFile(f / "playerAuth.json", "{\"AuthType\": \"1\"}"); },
     "playerAuth.json: member 'AuthType' should be an integer", Kept::ALL_BUT_AUTH, true},
    {"playerAuth.json names no kind of sign-in",
     [](const fs::path& f) { WriteFile(f / "playerAuth.json", "{\"AuthType\": 99}"); },
     "'AuthType' 99 is no sign-in kind", Kept::ALL_BUT_AUTH, true},
    {"preferences.json is cut short", [](const fs::path& f) { WriteFile(f / "preferences.json", "{\"Mute"); },
     "preferences.json' is damaged; starting with no stored preferences", Kept::ALL, true},
    {"preferences.json holds a text",
     [](const fs::path& f) { WriteFile(f / "preferences.json", "{\"MutePreference\": \"yes\"}"); },
     "'MutePreference' in preferences.json is not a 32-bit integer; skipped", Kept::ALL, true},
    {"platform.json is not JSON", [](const fs::path& f) { WriteFile(f / "platform.json", "{oops"); },
     "platform.json is not a JSON object: using the defaults", Kept::ALL, true},
    {"platform.json has a wrong-typed member",
     [](const fs::path& f) { WriteFile(f / "platform.json", "{\"LeaderboardId\": 5}"); },
     "\"LeaderboardId\" is not a text; keeping \"levels\"", Kept::ALL, true},
    {"platform.json points the store outside the folder",
     [](const fs::path& f) { WriteFile(f / "platform.json", "{\"DatabaseFile\": \"../x\"}"); },
     "\"DatabaseFile\" \"../x\" is not a file name; using \"cloud.sqlite3\"", Kept::ALL, true},
    {"platform.json names the store with a NUL inside",
     [](const fs::path& f) {
         WriteFile(f / "platform.json", "{\"DatabaseFile\": \"cloud.sqlite3\\u0000x\"}");
     },
     "\"DatabaseFile\" \"cloud.sqlite3\\x00x\" is not a file name; using \"cloud.sqlite3\"", Kept::ALL, true},
    {"platform.json names the store with 300 letters",
     [](const fs::path& f) {
         // Longer than the 255 bytes that common file systems allow one name. The expected line
         // gives the length, so the name need not be quoted in full.
         WriteFile(f / "platform.json", "{\"DatabaseFile\": \"" + std::string(300, 'a') + "\"}");
     },
     "(300 bytes)\" is not a file name; using \"cloud.sqlite3\"", Kept::ALL, true},
    {"playerAuth.json is a named pipe",
     [](const fs::path& f) {
         // The first starts left a regular file here, and mkfifo refuses a name that is taken.
         // Opening a pipe for reading waits until a writer comes, so a start that simply opened it
         // would hang.
         fs::remove(f / "playerAuth.json");
         ASSERT_EQ(::mkfifo((f / "playerAuth.json").c_str(), 0600), 0);
     },
     "playerAuth.json': not a regular file", Kept::ALL_BUT_AUTH, true},
    {"platform.json is a named pipe",
     [](const fs::path& f) { ASSERT_EQ(::mkfifo((f / "platform.json").c_str(), 0600), 0); },
     "platform.json': not a regular file", Kept::ALL, true},
    {"cloud.sqlite3 is empty", [](const fs::path& f) { fs::resize_file(f / "cloud.sqlite3", 0); },
     "cloud.sqlite3 is empty, though a player signed in on this device before: kept as "
     "cloud.sqlite3.damaged-",
     Kept::SET_ASIDE, false},
    {"another database's write-ahead log lies beside cloud.sqlite3",
     [](const fs::path& f) {
         // Its log is taken while it is open, as a copy of another game's folder would hold it.
         sqlite3* other = nullptr;
         ASSERT_EQ(sqlite3_open((f / "other.db").c_str(), &other), SQLITE_OK);
         // WAL mode has to be set before the table is made, or its pages would go straight into
         // other.db. With automatic checkpoints off, the thousand rows stay in the log.
         sqlite3_exec(other,
                      "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE t(x); "
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                      "INSERT INTO t SELECT i FROM n",
                      nullptr, nullptr, nullptr);
         fs::copy_file(f / "other.db-wal", f / "cloud.sqlite3-wal");
         // Closing the last connection checkpoints the log and deletes it, so the copy above must
         // come first. Then other.db goes too, and only its log remains, under the name SQLite
         // looks for beside cloud.sqlite3.
         sqlite3_close(other);
         fs::remove(f / "other.db");
     },
     "does not read as the game's store with the write-ahead log beside it", Kept::SET_ASIDE, false},
    {"cloud.sqlite3 is cut short", [](const fs::path& f) { fs::resize_file(f / "cloud.sqlite3", 2000); },
     "database disk image is malformed", Kept::STORE_BYTES, false},
    {"cloud.sqlite3 is a text file", [](const fs::path& f) { WriteFile(f / "cloud.sqlite3", "hello\n"); },
     "file is not a database", Kept::STORE_BYTES, false},
    {"cloud.sqlite3 is another program's database",
     [](const fs::path& f) {
         fs::remove(f / "cloud.sqlite3");
         // Sql does not create files, but SQLite takes an empty file as a database without tables.
         // The table made in it is also called nodes but has the columns a and b, so the game's
         // query fails on path.
         WriteFile(f / "cloud.sqlite3", "");
         Sql(f / "cloud.sqlite3", "CREATE TABLE nodes(a, b); INSERT INTO nodes VALUES (1, 'theirs')");
     },
     "no such column: path", Kept::FOREIGN_TABLE, false},
    {"the player's gold is a text", [](const fs::path& f) { SetMember(f, "Gold", "\"lots\""); },
     "member 'Gold' should be an integer in 32-bit range; it keeps its default", Kept::ALL, true},
    {"the player's level is past any integer",
     [](const fs::path& f) { SetMember(f, "CurrLevel", "99999999999"); },
     "member 'CurrLevel' should be an integer in 32-bit range", Kept::ALL, true},
    {"the player's level is below 0", [](const fs::path& f) { SetMember(f, "CurrLevel", "-5"); },
     "member 'CurrLevel' is -5, below 0", Kept::ALL, true},
    {"the player's lives are a list", [](const fs::path& f) { SetMember(f, "Life", "[1,2]"); },
     "member 'Life' should be an integer", Kept::ALL, true},
    {"the player's ships are a megabyte of junk",
     [](const fs::path& f) { SetMember(f, "ItemsUnlocked", "\"" + std::string(1 << 20, 'x') + "\""); },
     "holds pieces that are not ship indices: 'xxxx", Kept::ALL, true},
    {"the player's id steps out of its node",
     [](const fs::path& f) {
         // Joined to a path, this id would turn users/<id> into users/../x. There is no WHERE, as
         // the first starts made a single player.
         const std::string result = Sql(f / "cloud.sqlite3", "UPDATE users SET id = '../x'");
         ASSERT_EQ(result.find("error"), std::string::npos) << result;
     },
     "segment \"../x\" has a character other than letters, digits", Kept::ALL, false},
    {"playerAuth.json nests 30,000 arrays",
     [](const fs::path& f) {
         // The brackets match, so this is well-formed JSON and only its depth can be refused. A
         // parser that recursed at each level could run out of stack.
         WriteFile(f / "playerAuth.json", std::string(30000, '[') + std::string(30000, ']'));
     },
     "playerAuth.json: nests arrays and objects deeper than 64 levels; nothing was read", Kept::ALL_BUT_AUTH,
     true},
    {"preferences.json nests 30,000 objects",
     [](const fs::path& f) {
         std::string text;
         for (int level = 0; level < 30000; ++level)
             text += "{\"a\":";
         // Closes as many objects as were opened: with two levels the text would be {"a":{"a":1}}.
         WriteFile(f / "preferences.json", text + "1" + std::string(30000, '}'));
     },
     "preferences.json' is damaged; starting with no stored preferences", Kept::ALL, true},
    {"a store row nested 100,000 segments under the player's record",
     [](const fs::path& f) {
         const std::string id = Sql(f / "cloud.sqlite3", "SELECT id FROM users");
         // Sql ends each row with a line break, which has to be cut off before the id can be part
         // of a path.
         std::string path = "users/" + id.substr(0, id.find('\n'));
         // Each round adds one segment of two characters, so the path grows by 200,000 characters.
         // Code that walks the tree by recursion would go 100,000 calls deep.
         for (int level = 0; level < 100000; ++level)
             path += "/a";
         const std::string result =
             Sql(f / "cloud.sqlite3", "INSERT INTO nodes VALUES ('" + path + "', '1')");
         ASSERT_EQ(result.find("error"), std::string::npos) << result;
     },
     "damaged node(s) under \"users/", Kept::ALL, true},
    {"the player's equipped items hold a lone surrogate",
     [](const fs::path& f) { SetMember(f, "CurrItems", "\"\\ud800\""); }, "damaged node(s) under \"users/",
     Kept::ALL, true},
    {"a store row lies under the player's gold",
     [](const fs::path& f) {
         // The record already has a value at Gold. A row at Gold/a would make Gold a number and an
         // object at once, which no JSON tree can hold.
         const std::string id = Sql(f / "cloud.sqlite3", "SELECT id FROM users");
         const std::string result =
             Sql(f / "cloud.sqlite3",
                 "INSERT INTO nodes VALUES ('users/" + id.substr(0, id.find('\n')) + "/Gold/a', '1')");
         ASSERT_EQ(result.find("error"), std::string::npos) << result;
     },
     "damaged node(s) under \"users/", Kept::ALL, true},
    {"the difficulty record's map size is the largest integer",
     [](const fs::path& f) {
         // One size here and eleven from the loop make a list of twelve. 2147483647 is the largest
         // 32-bit signed integer, so adding even 1 to it unclamped would overflow.
         std::string sizes = "2147483647";
         for (int difficulty = 1; difficulty < 12; ++difficulty)
             sizes += ",2147483647";
         const std::string result = Sql(f / "cloud.sqlite3", "UPDATE nodes SET value = json_quote('" + sizes +
                                                                 "') WHERE path = 'Difficulties/Map'");
         ASSERT_EQ(result.find("error"), std::string::npos) << result;
     },
     "'Map' outside 0-300, clamped into it", Kept::ALL, true},
    {"the difficulty record holds a letter for a box count",
     [](const fs::path& f) {
         // json_quote makes the list a JSON text, as the store's values are JSON. The 3 is a good
         // count, so the x alone is what spoils the record.
         const std::string result = Sql(f / "cloud.sqlite3", "UPDATE nodes SET value = json_quote('3,x') "
                                                             "WHERE path = 'Difficulties/Boxes'");
         ASSERT_EQ(result.find("error"), std::string::npos) << result;
     },
     "The stored difficulty record cannot be used: playing with the records the game ships", Kept::ALL, true},
    {"the data folder is read-only",
     [](const fs::path& f) {
         // Permissions do not hold back root: an immutable folder does.
         const std::string command = ::geteuid() == 0
                                         ? "chattr +i '" + f.string() + "'/* '" + f.string() + "'"
                                         : "chmod -R a-w '" + f.string() + "'";
         // Both the files and the folder are locked: the files against being rewritten, the folder
         // against new files in it. TearDownTestSuite undoes this, or the folder could not be
         // deleted.
         ASSERT_EQ(std::system(command.c_str()), 0) << command;
     },
     "unable to open database file", Kept::STORE_BYTES, false},
};

// Starts the game twice for the whole suite and gives each test or row its own copy of the result,
// so damage done to one copy cannot reach another.
class BadInputTableTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        std::string pattern = (fs::temp_directory_path() / "starhaul-bad-input-XXXXXX").string();
        // mkdtemp replaces the six X in place, which is why pattern is a string that can be
        // written to. s_root is set only after this has succeeded.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        s_root = pattern;
        s_first = s_root / "first";
        // Nothing here creates the folder; the game does, from --data-dir. The id is then read
        // from a second start, so s_user is a player that was stored and found again.
        NormalStart(s_first); // makes the player
        s_user = UserOf(NormalStart(s_first));
    }
    static void TearDownTestSuite()
    {
        // chattr takes only files and folders, not the rows' named pipes.
        const std::string writable =
            ::geteuid() == 0
                ? "find '" + s_root.string() + "' \\( -type f -o -type d \\) -exec chattr -i {} +"
                : "chmod -R u+w '" + s_root.string() + "'";
        // Must come before remove_all, which could not delete the entries of the read-only row's
        // folder. The error code below keeps a leftover file from ending the tests with an
        // exception.
        EXPECT_EQ(std::system(writable.c_str()), 0);
        std::error_code error;
        fs::remove_all(s_root, error);
    }

    // A copy of the first start's folder for one row.
    static fs::path Copy(const std::string& name)
    {
        const fs::path folder = s_root / name;
        // The name must be new for each call: without an overwrite option, fs::copy throws on a
        // file that is already there.
        fs::copy(s_first, folder, fs::copy_options::recursive);
        return folder;
    }

    static inline fs::path s_root, s_first;
    static inline std::string s_user;
};

TEST_F(BadInputTableTest, EachDamageIsNamedInOneLineAndStoredDataIsKept)
{
    // With an empty s_user, a start that connected nobody would compare equal to it and pass as
    // the same player.
    ASSERT_FALSE(s_user.empty()) << "the first starts connected nobody";
    int row = 0;
    for (const BadInput& bad : BAD_INPUTS)
    {
        SCOPED_TRACE(bad.Name);
        const fs::path folder = Copy("row-" + std::to_string(row++));
        bad.Damage(folder);
        // Taken after the damage and before the start, so the game is held to what it found,
        // damage included, and not to the good files of the first start.
        const std::map<std::string, std::string> damaged = Stored(folder);
        // Opening the store would play a write-ahead log beside it into it: only rows
        // that keep the store look at its rows.
        const bool keepsRows = bad.KeptData == Kept::ALL || bad.KeptData == Kept::ALL_BUT_AUTH;
        const std::string rowsDamaged = keepsRows ? StoreRows(folder) : std::string();

        const std::string log = NormalStart(folder);

        std::size_t lines = 0;
        for (std::size_t at = log.find(bad.Line); at != std::string::npos; at = log.find(bad.Line, at + 1))
        {
            // On the first line rfind gives npos, and npos + 1 wraps round to 0, the start of the
            // output. If no line break follows, substr simply stops at the end.
            const std::size_t begin = log.rfind('\n', at) + 1;
            const std::string line = log.substr(begin, log.find('\n', at) - begin);
            EXPECT_TRUE(line.starts_with("[warning]") || line.starts_with("[error]")) << line;
            // The limit matters for rows such as the megabyte of junk: the line may show the
            // beginning of a value, not the whole.
            EXPECT_LT(line.size(), 1000u) << "a line quotes damaged data in full";
            ++lines;
        }
        // Several lines may name the damage, but at least one has to, and each one found must be a
        // warning or an error.
        EXPECT_GE(lines, 1u) << "no line names the damage: " << bad.Line;
        // Checked both ways: a row with SameUser false fails if the old player is connected after
        // all, and passes with a new player or with none.
        EXPECT_EQ(UserOf(log) == s_user, bad.SameUser) << "connected: " << UserOf(log);

        const std::map<std::string, std::string> after = Stored(folder);
        switch (bad.KeptData)
        {
        case Kept::ALL:
        case Kept::ALL_BUT_AUTH:
            EXPECT_EQ(StoreRows(folder), rowsDamaged);
            for (const auto& [name, bytes] : damaged)
            {
                const bool mayBeRewritten = bad.KeptData == Kept::ALL_BUT_AUTH && name == "playerAuth.json";
                if (name != "cloud.sqlite3" && !mayBeRewritten)
                {
                    // Goes through the files that were there after the damage, so one the start
                    // deleted shows as "(gone)", while one it newly made is not looked at. A named
                    // pipe is not among them, since Stored reads only regular files.
                    EXPECT_EQ(after.count(name) ? after.at(name) : "(gone)", bytes) << name;
                }
            }
            break;
        case Kept::STORE_BYTES:
            EXPECT_EQ(after.at("cloud.sqlite3"), damaged.at("cloud.sqlite3"));
            break;
        case Kept::FOREIGN_TABLE:
            // The table's one row must come back unchanged, and with its own two columns: a
            // rebuilt nodes table would give other output.
            EXPECT_EQ(Sql(folder / "cloud.sqlite3", "SELECT * FROM nodes"), "1|theirs\n");
            break;
        case Kept::SET_ASIDE: {
            std::vector<fs::path> kept;
            // The write-ahead log and shared-memory files may be set aside under the same prefix;
            // they are left out so that only the store itself is counted.
            for (const fs::directory_entry& entry : fs::directory_iterator(folder))
                if (entry.path().filename().string().starts_with("cloud.sqlite3.damaged-") &&
                    !entry.path().string().ends_with("-wal") && !entry.path().string().ends_with("-shm"))
                    kept.push_back(entry.path());
            // An ASSERT because kept[0] is read next. It leaves the whole test, so rows after a
            // failing one are not run.
            ASSERT_EQ(kept.size(), 1u) << "the damaged store is not kept aside";
            // For the emptied store the kept file must be empty too; for the row with the foreign
            // log it must be the player's store from before that log was put beside it.
            EXPECT_EQ(ReadFile(kept[0]), damaged.at("cloud.sqlite3"));
            EXPECT_NE(log.find("[warning]"), std::string::npos);
            break;
        }
        }
        // From s_root/row-N the name "../x" leads to s_root/x, so a store opened under the refused
        // name would appear here.
        EXPECT_FALSE(fs::exists(s_root / "x")) << "a file was made outside the data folder";
    }
}

TEST_F(BadInputTableTest, AGameServiceAccountGivenAfterAnAnonymousSignInIsSaidToBeUnused)
{
    // The copy already holds the player of the first starts, who signed in without an account; the
    // flag is given only now.
    const fs::path folder = Copy("game-service-user");
    const std::string log = NormalStart(folder, "--game-service-user Pilot");
    EXPECT_NE(log.find("[warning] Platform: the game-service account 'Pilot' (--game-service-user) is not "
                       "used: this device's player signed in anonymously before"),
              std::string::npos)
        << log;
    // The warning alone is not enough: the start must also go on with the stored player and not
    // make a new one for Pilot.
    EXPECT_EQ(UserOf(log), s_user);
}

} // namespace
