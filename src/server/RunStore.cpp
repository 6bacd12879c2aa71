/*
 * Hands wins, rewards and direct writes to SQL functions, one call each, and reads the leaderboard
 * with plain queries. The functions answer in words, which are turned into outcomes here; a word
 * not known here becomes a failure, not a guess. A direct write takes two steps: EarnedLeaves
 * reads the earned fields the write is judged against, then WriteJudged sends them back so that
 * the database can tell whether they changed in between. Database failures pass to the caller
 * through the Stored status, which has to be checked before the value.
 */
#include "server/RunStore.h"

#include <nlohmann/json.hpp>

namespace cloud
{
namespace
{
using Json = nlohmann::json;

// Throws when the text is no number, so it is used only on columns that cannot be NULL: a count
// plus one, and levels_won, which the schema declares NOT NULL.
std::int64_t _integer(const PgResult& result, int row, int column)
{
    return std::stoll(result.Text(row, column));
}
} // namespace

// The level check, the seed check and the sequence number all belong to accept_run, under its lock
// on the player; nothing is checked beforehand here, where the record could still change before
// the call.
Stored<RunOutcome> RunStore::Accept(const VerifiedWin& win)
{
    PgOutcome outcome = m_pool.Exec("SELECT accept_run($1, $2, $3, $4, $5, $6, $7)",
                                    {win.UserId, win.ClientId, std::to_string(win.Seq), std::to_string(win.Level),
                                     win.Seed, std::to_string(win.GameTime), std::to_string(win.Gold)});
    if (outcome.Status != PgStatus::OK)
        return Stored<RunOutcome>::Failed(outcome);
    // DUPLICATE only fills the value's place in a failed answer, here and at the end; the FAILED
    // status is what counts.
    if (outcome.Result.Rows() != 1)
        return {PgStatus::FAILED, RunOutcome::DUPLICATE, "the database gave no answer row"};
    const std::string answer = outcome.Result.Text(0, 0);
    if (answer == "applied")
        return {PgStatus::OK, RunOutcome::APPLIED, {}};
    if (answer == "duplicate")
        return {PgStatus::OK, RunOutcome::DUPLICATE, {}};
    if (answer == "other_level")
        return {PgStatus::OK, RunOutcome::OTHER_LEVEL, {}};
    if (answer == "seed_used")
        return {PgStatus::OK, RunOutcome::SEED_USED, {}};
    return {PgStatus::FAILED, RunOutcome::DUPLICATE, "accept_run answered " + answer};
}

Stored<RewardOutcome> RunStore::AcceptReward(const std::string& userId, const std::string& clientId,
                                             std::int64_t seq, const std::string& kind, std::int64_t gold,
                                             int perDay)
{
    PgOutcome outcome = m_pool.Exec(
        "SELECT accept_reward($1, $2, $3, $4, $5, $6)",
        {userId, clientId, std::to_string(seq), kind, std::to_string(gold), std::to_string(perDay)});
    if (outcome.Status != PgStatus::OK)
        return Stored<RewardOutcome>::Failed(outcome);
    // A result without exactly one row matches none of the outcomes below and so ends as FAILED.
    const std::string answer = outcome.Result.Rows() == 1 ? outcome.Result.Text(0, 0) : "";
    if (answer == "applied")
        return {PgStatus::OK, RewardOutcome::APPLIED, {}};
    if (answer == "duplicate")
        return {PgStatus::OK, RewardOutcome::DUPLICATE, {}};
    if (answer == "daily_limit")
        return {PgStatus::OK, RewardOutcome::DAILY_LIMIT, {}};
    return {PgStatus::FAILED, RewardOutcome::DUPLICATE, "accept_reward answered " + answer};
}

Stored<std::vector<NodeLeaf>> RunStore::EarnedLeaves(const std::string& userId)
{
    // The paths travel as one JSON array in a single parameter, so the query stays the same
    // however many earned fields there are. A path with no row in nodes drops out of the join;
    // WriteJudged puts it back as null.
    const std::vector<std::string> paths = EarnedFields::Paths("users/" + userId);
    PgOutcome outcome = m_pool.Exec("SELECT n.path, n.value FROM json_array_elements_text($1::json) AS f(p)"
                                    " JOIN nodes n ON n.path = f.p COLLATE \"C\"",
                                    {Json(paths).dump()});
    if (outcome.Status != PgStatus::OK)
        return Stored<std::vector<NodeLeaf>>::Failed(outcome);
    Stored<std::vector<NodeLeaf>> stored{PgStatus::OK, {}, {}};
    for (int row = 0; row < outcome.Result.Rows(); ++row)
        stored.Value.push_back({outcome.Result.Text(row, 0), outcome.Result.Text(row, 1)});
    return stored;
}

Stored<WriteOutcome> RunStore::WriteJudged(const std::string& userId, const std::string& clientId,
                                           std::int64_t seq, const std::string& path,
                                           const std::vector<NodeLeaf>& leaves, const Quota& quota,
                                           const std::vector<NodeLeaf>& earned,
                                           std::optional<std::int64_t> gold)
{
    const std::string root = "users/" + userId;
    // What each earned field held when the write was judged (null: nothing).
    Json checked = Json::object();
    // Every earned path starts as null and the leaves read then overwrite theirs. With only Gold
    // stored, as "250", checked holds "250" for Gold and null for the rest, so a field that first
    // appears after the judging can be told from one that was there.
    for (const std::string& field : EarnedFields::Paths(root))
        checked[field] = nullptr;
    for (const NodeLeaf& leaf : earned)
        checked[leaf.Path] = leaf.Value;
    // Keyed by path, so if a path comes twice in leaves the later value is the one written.
    Json written = Json::object();
    for (const NodeLeaf& leaf : leaves)
        written[leaf.Path] = leaf.Value;
    // The replace handler puts U+FFFD in place of invalid UTF-8 in the player's values, where a
    // plain dump would throw. The last parameter depends on whether gold is given, not on its
    // value: a gold of 0 is still sent as "0".
    const PgOutcome outcome = m_pool.Exec(
        "SELECT write_judged_subtree($1, $2, $3::bigint, $4, $5::json, $6, $7::bigint, $8::bigint, $9::json, "
        "$10, $11)",
        {userId, clientId, std::to_string(seq), path,
         written.dump(-1, ' ', false, Json::error_handler_t::replace), root, std::to_string(quota.Bytes),
         std::to_string(quota.Leaves), checked.dump(), root + "/" + EarnedFields::GOLD,
         gold ? std::optional<std::string>(std::to_string(*gold)) : std::nullopt});
    return WriteOutcomeOf(outcome);
}

// With levels won of 9, 7, 7 and 5 the ranks are 1, 2, 2 and 4. The left join keeps a player
// without a users row on the board, with an empty name.
Stored<Leaderboard> RunStore::Read(const std::string& userId)
{
    // A place's rank is one more than the players with more levels won; among players
    // level with each other the one who got there first is listed first.
    PgOutcome top = m_pool.Exec(
        "SELECT (SELECT count(*) FROM leaderboard o WHERE o.levels_won > l.levels_won) + 1,"
        "       coalesce(u.display_name, ''), l.levels_won, l.user_id = $1"
        "  FROM leaderboard l LEFT JOIN users u ON u.id = l.user_id"
        " ORDER BY l.levels_won DESC, l.reached_at, l.user_id LIMIT $2",
        {userId, std::to_string(TOP_PLACES)});
    if (top.Status != PgStatus::OK)
        return Stored<Leaderboard>::Failed(top);
    // Asked for separately because the player may stand below the last place that the first query
    // returns.
    PgOutcome own = m_pool.Exec(
        "SELECT (SELECT count(*) FROM leaderboard o WHERE o.levels_won > l.levels_won) + 1,"
        "       coalesce(u.display_name, ''), l.levels_won"
        "  FROM leaderboard l LEFT JOIN users u ON u.id = l.user_id WHERE l.user_id = $1",
        {userId});
    if (own.Status != PgStatus::OK)
        return Stored<Leaderboard>::Failed(own);
    Stored<Leaderboard> stored{PgStatus::OK, {}, {}};
    // PostgreSQL writes a true boolean as "t" in text form; that column marks the asking player's
    // own row.
    for (int row = 0; row < top.Result.Rows(); ++row)
        stored.Value.Top.push_back({_integer(top.Result, row, 0), top.Result.Text(row, 1),
                                    _integer(top.Result, row, 2), top.Result.Text(row, 3) == "t"});
    // user_id is the table's primary key, so there is one row or none; with none OwnPlace stays
    // empty.
    if (own.Result.Rows() == 1)
        stored.Value.OwnPlace =
            LeaderboardPlace{_integer(own.Result, 0, 0), own.Result.Text(0, 1), _integer(own.Result, 0, 2), true};
    return stored;
}

} // namespace cloud
