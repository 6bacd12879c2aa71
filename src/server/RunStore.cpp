#include "server/RunStore.h"

namespace cloud
{
namespace
{
template <typename T> Stored<T> _failed(const PgOutcome& outcome)
{
    Stored<T> stored;
    stored.Status = outcome.Status;
    stored.Error = outcome.Error;
    return stored;
}

std::int64_t _integer(const PgResult& result, int row, int column)
{
    return std::stoll(result.Text(row, column));
}
} // namespace

Stored<RunOutcome> RunStore::Accept(const VerifiedWin& win)
{
    PgOutcome outcome = m_pool.Exec("SELECT accept_run($1, $2, $3, $4, $5, $6, $7)",
                                    {win.UserId, win.ClientId, std::to_string(win.Seq), std::to_string(win.Level),
                                     win.Seed, std::to_string(win.GameTime), std::to_string(win.Gold)});
    if (outcome.Status != PgStatus::OK)
        return _failed<RunOutcome>(outcome);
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

Stored<EarnedValues> RunStore::Earned(const std::string& userId)
{
    const std::string root = "users/" + userId;
    PgOutcome outcome =
        m_pool.Exec("SELECT node_integer($1), node_integer($2)", {root + "/CurrLevel", root + "/Gold"});
    if (outcome.Status != PgStatus::OK)
        return _failed<EarnedValues>(outcome);
    if (outcome.Result.Rows() != 1)
        return {PgStatus::FAILED, {}, "the database gave no answer row"};
    return {PgStatus::OK, {_integer(outcome.Result, 0, 0), _integer(outcome.Result, 0, 1)}, {}};
}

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
        return _failed<Leaderboard>(top);
    PgOutcome own = m_pool.Exec(
        "SELECT (SELECT count(*) FROM leaderboard o WHERE o.levels_won > l.levels_won) + 1,"
        "       coalesce(u.display_name, ''), l.levels_won"
        "  FROM leaderboard l LEFT JOIN users u ON u.id = l.user_id WHERE l.user_id = $1",
        {userId});
    if (own.Status != PgStatus::OK)
        return _failed<Leaderboard>(own);
    Stored<Leaderboard> stored{PgStatus::OK, {}, {}};
    for (int row = 0; row < top.Result.Rows(); ++row)
        stored.Value.Top.push_back({_integer(top.Result, row, 0), top.Result.Text(row, 1),
                                    _integer(top.Result, row, 2), top.Result.Text(row, 3) == "t"});
    if (own.Result.Rows() == 1)
        stored.Value.OwnPlace =
            LeaderboardPlace{_integer(own.Result, 0, 0), own.Result.Text(0, 1), _integer(own.Result, 0, 2), true};
    return stored;
}

} // namespace cloud
