// The embedded cloud store read from a file damaged outside the game: the input's lines
// ("path<TAB>value") go straight into the node table, past every check a write makes, and
// the player's node and the whole tree are read back as a start reads them. A read
// always completes, as a value or as a failure.
#include "FuzzSupport.h"

#include "platform/CompletionQueue.h"
#include "platform/SqliteCloudDatabase.h"
#include "platform/SqliteStore.h"

#include <sqlite3.h>

#include <optional>
#include <string>

namespace
{

struct Store
{
    platform::SqliteStore File{fuzz::ScratchFolder(), "rows.sqlite3"};
    platform::CompletionQueue Completions;
    platform::SqliteCloudDatabase Database{File, Completions};

    void Read(const std::string& path)
    {
        std::optional<platform::DatabaseResult> result;
        Database.GetValue(path, [&](const platform::DatabaseResult& r) { result = r; });
        File.Flush();
        Completions.DrainCompletions();
        fuzz::Expect(result.has_value(), "a read completes");
        fuzz::Expect(result->Status != platform::RequestStatus::SUCCESS || !result->RawJson ||
                         !result->RawJson->empty(),
                     "a value read is JSON text");
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::QuietLog();
    static Store* s_store = new Store(); // one file for the run: opening one per input is slow
    const std::string_view text = fuzz::AsText(data, size);

    s_store->File.Post([text](sqlite3* db) {
        sqlite3_exec(db, "DELETE FROM nodes", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO nodes(path, value) VALUES(?1, ?2)", -1, &insert,
                           nullptr);
        for (std::size_t start = 0; start < text.size();)
        {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos)
                end = text.size();
            const std::string_view line = text.substr(start, end - start);
            start = end + 1;
            const std::size_t tab = line.find('\t');
            if (tab == std::string_view::npos)
                continue;
            sqlite3_reset(insert);
            sqlite3_bind_text(insert, 1, line.data(), static_cast<int>(tab), SQLITE_STATIC);
            sqlite3_bind_text(insert, 2, line.data() + tab + 1, static_cast<int>(line.size() - tab - 1),
                              SQLITE_STATIC);
            sqlite3_step(insert); // a value that is not JSON is refused by the table itself
        }
        sqlite3_finalize(insert);
    });
    s_store->File.Flush();
    for (const char* path : {"users/u1", "users", "Difficulties"})
        s_store->Read(path);
    return 0;
}
