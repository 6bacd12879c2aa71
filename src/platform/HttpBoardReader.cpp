/*
 * Fetches the leaderboard and hands a page to the caller even when the fetch fails. ReadBoard
 * passes through three queues: the network's worker sends the request, the store's job checks the
 * answer and keeps or reads back the copy, and the completion queue runs the callback. The copy is
 * the raw body of the last valid answer in a one-row table, so a fresh answer and a kept one go
 * through the same checks in _page.
 */
#include "platform/HttpBoardReader.h"

#include "engine/core/Log.h"
#include "platform/CloudSession.h"
#include "platform/CompletionQueue.h"
#include "platform/SerialWorker.h"
#include "platform/SqlStatement.h"
#include "platform/SqliteStore.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace platform
{
namespace
{
using Json = nlohmann::json;

// The service lists at most this many places; a longer answer is not the service's.
constexpr std::size_t M_MAX_PLACES = 100;
constexpr std::size_t M_MAX_NAME_BYTES = 256;

// One place of the list, or none when a required member is missing, of the wrong type or out of
// range. "own" may be absent and then means false.
std::optional<BoardPlace> _place(const Json& value)
{
    if (!value.is_object())
        return std::nullopt;
    const auto rank = value.find("rank");
    const auto name = value.find("displayName");
    const auto levels = value.find("levelsWon");
    const auto own = value.find("own");
    // Each type test stands before the get that relies on it, since get on a wrong type throws:
    // the order within this condition matters.
    if (rank == value.end() || !rank->is_number_integer() || rank->get<std::int64_t>() < 1 ||
        name == value.end() || !name->is_string() ||
        name->get_ref<const std::string&>().size() > M_MAX_NAME_BYTES || levels == value.end() ||
        !levels->is_number_integer() || levels->get<std::int64_t>() < 0 ||
        (own != value.end() && !own->is_boolean()))
        return std::nullopt;
    return BoardPlace{rank->get<std::int64_t>(), name->get<std::string>(), levels->get<std::int64_t>(),
                      own != value.end() && own->get<bool>()};
}

// The page an answer's body holds; none when it is not the service's leaderboard.
std::optional<BoardPage> _page(const std::string& body)
{
    // With exceptions off, text that is not JSON parses to a discarded value, which is no object
    // and so is refused below. The contains test must come before answer["top"], because a const
    // object may not be indexed by a missing key.
    const Json answer = Json::parse(body, nullptr, false);
    if (!answer.is_object() || !answer.contains("top") || !answer["top"].is_array() ||
        answer["top"].size() > M_MAX_PLACES)
        return std::nullopt;
    BoardPage page;
    for (const Json& entry : answer["top"])
    {
        // One bad entry refuses the whole page, so a partly read list is neither shown nor kept.
        std::optional<BoardPlace> place = _place(entry);
        if (!place)
            return std::nullopt;
        page.Top.push_back(std::move(*place));
    }
    // A missing or null "own" is valid and leaves page.Own empty; one that is present but
    // malformed refuses the page.
    if (const auto own = answer.find("own"); own != answer.end() && !own->is_null())
    {
        page.Own = _place(*own);
        if (!page.Own)
            return std::nullopt;
        // Set whatever the entry itself says, since it may leave its "own" flag out.
        page.Own->Own = true;
    }
    return page;
}

void _keep(sqlite3* db, const std::string& body)
{
    // The id is always 1, so a second answer replaces the first and the table stays at one row.
    SqlStatement keep(db, "INSERT INTO leaderboard_copy(id, page) VALUES(1, ?1) "
                          "ON CONFLICT(id) DO UPDATE SET page = excluded.page");
    keep.Bind(1, body);
    if (!keep.Run())
        engine::Log::Error("[HttpBoardReader] The leaderboard's copy was not kept: " + keep.Error());
}

// Gives an empty board, still marked with source, when no copy was kept, it cannot be read or it
// no longer passes _page. The caller therefore always has a page to show.
BoardPage _lastSeen(sqlite3* db, BoardSource source)
{
    SqlStatement select(db, "SELECT page FROM leaderboard_copy WHERE id = 1");
    std::optional<BoardPage> page;
    if (select.Step())
        page = _page(select.Text(0));
    if (select.Failed())
        engine::Log::Error("[HttpBoardReader] The leaderboard's copy cannot be read: " + select.Error());
    BoardPage lastSeen = page.value_or(BoardPage{});
    lastSeen.Source = source;
    return lastSeen;
}
} // namespace

HttpBoardReader::HttpBoardReader(SqliteStore& store, SerialWorker& network, CompletionQueue& completions,
                                 std::shared_ptr<CloudSession> session)
    : m_store(store), m_network(network), m_completions(completions), m_session(std::move(session))
{
    // Posted from the constructor, so it is handed to the store before any ReadBoard job that uses
    // the table.
    m_store.Post([](sqlite3* db) {
        SqlStatement create(db, "CREATE TABLE IF NOT EXISTS leaderboard_copy("
                                "id INTEGER PRIMARY KEY CHECK (id = 1), page TEXT NOT NULL)");
        if (!create.Run())
            engine::Log::Error("[HttpBoardReader] Cannot create the leaderboard's copy: " + create.Error());
    });
}

// The jobs hold the store and the queue by reference and a share of the session, but not this
// reader itself. They are mutable so that the response and the callback can be moved on from one
// queue to the next.
void HttpBoardReader::ReadBoard(const std::string&, int maxPlaces, PageCallback callback)
{
    // The request goes from the network's worker; the copy is kept, or read back, at the
    // store's, which then tells the main thread.
    m_network.Post([&store = m_store, &completions = m_completions, session = m_session, maxPlaces,
                    callback = std::move(callback)]() mutable {
        HttpResponse response = session->Authorised("GET", ROUTE, {});
        store.Post([&completions, maxPlaces, response = std::move(response),
                    callback = std::move(callback)](sqlite3* db) mutable {
            // Only a 200 whose body passes _page counts as an answer; anything else falls back to
            // the copy.
            std::optional<BoardPage> page = response.Status == 200 ? _page(response.Body) : std::nullopt;
            if (page)
                _keep(db, response.Body);
            else
            {
                // Status 429 (too many requests) is a passing state, so it is marked OFFLINE like
                // an unreachable service, not REFUSED.
                const bool offline = response.IsUnreachable() || response.Status == 429;
                engine::Log::Warning(
                    std::string("[HttpBoardReader] The leaderboard shows the page last seen: ") +
                    (offline                   ? "the cloud service cannot be reached"
                     : response.Status == 200 ? "the cloud service's answer is not a leaderboard"
                                              : "the cloud service refused: " + CloudSession::Describe(response)));
                page = _lastSeen(db, offline ? BoardSource::OFFLINE : BoardSource::REFUSED);
            }
            // Cut only after the full body was kept, so a later read from the copy can show more
            // places. With maxPlaces 10, a list of 100 shrinks to 10; 0 empties it, a negative
            // value leaves it whole, and page.Own stays in each case.
            if (maxPlaces >= 0 && page->Top.size() > static_cast<std::size_t>(maxPlaces))
                page->Top.resize(static_cast<std::size_t>(maxPlaces));
            completions.Post([callback = std::move(callback), page = std::move(*page)] { callback(page); });
        });
    });
}

} // namespace platform
