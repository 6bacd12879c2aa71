#include "server/RunSchema.h"

namespace cloud
{

// accept_run takes a verified win of p_level for p_user in order with the player's node
// writes (the same sequence numbers, the same lock): the stored CurrLevel rises by one,
// and only from the level the run played; the win's gold is added to Gold; the seed the
// level started from is kept, so that one recording cannot be sent again as the next
// level's; and the leaderboard holds the levels the player has won. It answers 'applied',
// 'duplicate' (its seq was taken already), 'other_level' (the record is at another level)
// or 'seed_used'; only 'applied' changes the record, but each takes its seq.
const char* const RUN_SCHEMA = R"SQL(
CREATE TABLE IF NOT EXISTS verified_runs(
    user_id text NOT NULL,
    seed text NOT NULL,
    level integer NOT NULL,
    game_time double precision NOT NULL,
    gold bigint NOT NULL,
    verified_at timestamptz NOT NULL DEFAULT now(),
    PRIMARY KEY(user_id, seed));

CREATE TABLE IF NOT EXISTS leaderboard(
    user_id text PRIMARY KEY,
    levels_won integer NOT NULL,
    reached_at timestamptz NOT NULL);
CREATE INDEX IF NOT EXISTS leaderboard_by_place ON leaderboard(levels_won DESC, reached_at, user_id);

-- A stored leaf read as a whole number: 0 when it is missing or not one.
CREATE OR REPLACE FUNCTION node_integer(p_path text) RETURNS bigint
LANGUAGE sql STABLE AS $$
    SELECT coalesce((SELECT CASE WHEN value ~ '^-?[0-9]{1,15}(\.0*)?$'
                                 THEN split_part(value, '.', 1)::bigint ELSE 0 END
                       FROM nodes WHERE path = p_path COLLATE "C"), 0)
$$;

CREATE OR REPLACE FUNCTION accept_run(p_user text, p_client text, p_seq bigint, p_level integer,
                                      p_seed text, p_game_time double precision, p_gold bigint)
    RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    level_path text := 'users/' || p_user || '/CurrLevel';
    gold_path text := 'users/' || p_user || '/Gold';
BEGIN
    PERFORM pg_advisory_xact_lock(hashtextextended(p_user, 0));
    IF NOT take_client_seq(p_user, p_client, p_seq) THEN
        RETURN 'duplicate';
    END IF;
    IF node_integer(level_path) <> p_level THEN
        RETURN 'other_level';
    END IF;
    IF EXISTS (SELECT 1 FROM verified_runs WHERE user_id = p_user AND seed = p_seed) THEN
        RETURN 'seed_used';
    END IF;
    INSERT INTO verified_runs(user_id, seed, level, game_time, gold)
        VALUES (p_user, p_seed, p_level, p_game_time, p_gold);
    INSERT INTO nodes(path, value) VALUES (level_path, (p_level + 1)::text)
        ON CONFLICT (path) DO UPDATE SET value = EXCLUDED.value;
    INSERT INTO nodes(path, value) VALUES (gold_path, (node_integer(gold_path) + p_gold)::text)
        ON CONFLICT (path) DO UPDATE SET value = EXCLUDED.value;
    INSERT INTO leaderboard AS l(user_id, levels_won, reached_at) VALUES (p_user, p_level + 1, now())
        ON CONFLICT (user_id) DO UPDATE SET levels_won = EXCLUDED.levels_won, reached_at = now()
        WHERE l.levels_won < EXCLUDED.levels_won;
    RETURN 'applied';
END $$;
)SQL";

} // namespace cloud
