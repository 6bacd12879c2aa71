#include "server/DailySchema.h"

namespace cloud
{

// accept_daily_run takes a verified daily run in order with the player's node writes (the
// same sequence numbers, the same lock, as accept_run): a player has one run on a day's
// board, the first verified one, which stays. It answers 'applied', 'duplicate' (its seq
// was taken already) or 'daily_done' (the player's run of that day is on the board); each
// takes its seq.
const char* const DAILY_SCHEMA = R"SQL(
CREATE TABLE IF NOT EXISTS daily_runs(
    day date NOT NULL,
    user_id text NOT NULL,
    seed text NOT NULL,
    game_time double precision NOT NULL,
    verified_at timestamptz NOT NULL DEFAULT now(),
    PRIMARY KEY(day, user_id));
CREATE INDEX IF NOT EXISTS daily_runs_by_place ON daily_runs(day, game_time, verified_at, user_id);

CREATE OR REPLACE FUNCTION accept_daily_run(p_user text, p_client text, p_seq bigint, p_day date,
                                            p_seed text, p_game_time double precision)
    RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    taken integer;
BEGIN
    PERFORM pg_advisory_xact_lock(hashtextextended(p_user, 0));
    IF NOT take_client_seq(p_user, p_client, p_seq) THEN
        RETURN 'duplicate';
    END IF;
    INSERT INTO daily_runs(day, user_id, seed, game_time) VALUES (p_day, p_user, p_seed, p_game_time)
        ON CONFLICT (day, user_id) DO NOTHING;
    GET DIAGNOSTICS taken = ROW_COUNT;
    IF taken = 0 THEN
        RETURN 'daily_done';
    END IF;
    RETURN 'applied';
END $$;
)SQL";

} // namespace cloud
