// The embedded cloud store's write-then-read: a value written as JSON text at a node is
// read back as that value, less its nulls and empty objects (which hold nothing), or not
// at all when the write was refused. Never half of it.
#include "FuzzSupport.h"

#include "engine/records/JsonNesting.h"
#include "platform/CompletionQueue.h"
#include "platform/SqliteCloudDatabase.h"
#include "platform/SqliteStore.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

namespace
{

using Json = nlohmann::json;

constexpr const char* M_NODE = "fuzz/node";

// The value as the store keeps it: objects lose their null and empty members, and an
// object left with nothing is no node at all.
Json WithoutEmptyNodes(const Json& value)
{
    if (!value.is_object())
        return value;
    Json kept = Json::object();
    for (const auto& member : value.items())
        if (Json child = WithoutEmptyNodes(member.value()); !child.is_null())
            kept[member.key()] = std::move(child);
    return kept.empty() ? Json() : kept;
}

struct Store
{
    platform::SqliteStore File{fuzz::ScratchFolder(), "cloud.sqlite3"};
    platform::CompletionQueue Completions;
    platform::SqliteCloudDatabase Database{File, Completions};

    // The node's value, or null when there is none.
    Json Read()
    {
        std::optional<platform::DatabaseResult> result;
        Database.GetValue(M_NODE, [&](const platform::DatabaseResult& r) { result = r; });
        File.Flush();
        Completions.DrainCompletions();
        fuzz::Expect(result.has_value(), "a read completes");
        fuzz::Expect(result->Status == platform::RequestStatus::SUCCESS, "a read of a valid node succeeds");
        return result->RawJson ? Json::parse(*result->RawJson) : Json();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::QuietLog();
    static Store* s_store = new Store(); // one file for the run: opening one per input is slow
    const std::string text(fuzz::AsText(data, size));

    s_store->Database.SetValue(M_NODE, Json());
    s_store->Database.SetRawJson(M_NODE, text);
    const Json stored = s_store->Read();

    if (engine::JsonNesting::TooDeep(text))
    {
        fuzz::Expect(stored.is_null(), "text nested too deep writes nothing");
        return 0;
    }
    const Json written = Json::parse(text, nullptr, false);
    if (written.is_discarded())
    {
        fuzz::Expect(stored.is_null(), "text that is not JSON writes nothing");
        return 0;
    }
    const Json expected = WithoutEmptyNodes(written);
    fuzz::Expect(stored.is_null() || stored == expected, "a value reads back whole or not at all");
    if (!written.is_object())
        fuzz::Expect(stored == expected, "a leaf value always reads back");
    return 0;
}
