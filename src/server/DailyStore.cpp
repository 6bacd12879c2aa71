/*
 * Runs the daily boards' parameterised SQL on the pool and turns the text rows that come back into
 * typed results. Both methods test a query's status before they look at its rows, and hand a
 * failed query on as a failed Stored. Accept leaves the order of runs and the rule of one run a
 * day to the database function, while Read only selects.
 */
#include "server/DailyStore.h"

#include <cstdio>

namespace cloud
{
namespace
{
// A time as the database sends it, to the hundredth the game shows.
std::string _seconds(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", seconds);
    return text;
}
} // namespace

Stored<DailyOutcome> DailyStore::Accept(const VerifiedDailyRun& run)
{
    PgOutcome outcome = m_pool.Exec(
        "SELECT accept_daily_run($1, $2, $3, $4::date, $5, $6)",
        {run.UserId, run.ClientId, std::to_string(run.Seq), run.Day, run.Seed, _seconds(run.GameTime)});
    if (outcome.Status != PgStatus::OK)
        return Stored<DailyOutcome>::Failed(outcome);
    // The function answers with one text, so another row count is a failure. The DUPLICATE here
    // and in the last return only fills the value: Status has to be read first.
    if (outcome.Result.Rows() != 1)
        return {PgStatus::FAILED, DailyOutcome::DUPLICATE, "the database gave no answer row"};
    const std::string answer = outcome.Result.Text(0, 0);
    if (answer == "applied")
        return {PgStatus::OK, DailyOutcome::APPLIED, {}};
    if (answer == "duplicate")
        return {PgStatus::OK, DailyOutcome::DUPLICATE, {}};
    if (answer == "daily_done")
        return {PgStatus::OK, DailyOutcome::DAILY_DONE, {}};
    return {PgStatus::FAILED, DailyOutcome::DUPLICATE, "accept_daily_run answered " + answer};
}

Stored<DailyBoard> DailyStore::Read(const std::string& day, const std::string& userId)
{
    // A place's rank is one more than the players quicker that day; among players with the
    // same time the one verified first is listed first.
    static const char* const PLACE =
        "SELECT (SELECT count(*) FROM daily_runs o WHERE o.day = d.day AND o.game_time < d.game_time) + 1,"
        "       coalesce(u.display_name, ''), d.game_time, d.user_id = $2"
        "  FROM daily_runs d LEFT JOIN users u ON u.id = d.user_id WHERE d.day = $1::date";
    // Times 50.00, 60.00, 60.00 and 70.00 come back ranked 1, 2, 2 and 4.
    PgOutcome top =
        m_pool.Exec(std::string(PLACE) + " ORDER BY d.game_time, d.verified_at, d.user_id LIMIT $3",
                    {day, userId, std::to_string(TOP_PLACES)});
    if (top.Status != PgStatus::OK)
        return Stored<DailyBoard>::Failed(top);
    // Asked apart from the top places, since the player's run may lie below the limit.
    PgOutcome own = m_pool.Exec(std::string(PLACE) + " AND d.user_id = $2", {day, userId});
    if (own.Status != PgStatus::OK)
        return Stored<DailyBoard>::Failed(own);
    const auto place = [](const PgResult& result, int row) {
        return DailyPlace{std::stoll(result.Text(row, 0)), result.Text(row, 1),
                          std::stod(result.Text(row, 2)), result.Text(row, 3) == "t"};
    };
    Stored<DailyBoard> stored{PgStatus::OK, {}, {}};
    for (int row = 0; row < top.Result.Rows(); ++row)
        stored.Value.Top.push_back(place(top.Result, row));
    // The key (day, user_id) allows one row at most; with none, OwnPlace stays empty.
    if (own.Result.Rows() == 1)
        stored.Value.OwnPlace = place(own.Result, 0);
    return stored;
}

} // namespace cloud
