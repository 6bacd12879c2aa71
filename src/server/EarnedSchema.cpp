#include "server/EarnedSchema.h"

namespace cloud
{

// write_judged_subtree lands a direct write that the service judged against the earned
// fields' leaves p_checked ({path: the value read, or null}): under the player's lock it
// answers 'changed' when any of them is no longer as read (another request landed between
// the judging and now: the service judges again), else it is write_subtree's write, and
// when that is applied and p_gold is given, Gold is set to it in the same transaction
// (the price of what the write bought).
//
// accept_reward pays a shop reward of p_kind (p_gold) in order with the player's writes
// (the same sequence numbers and lock), at most p_per_day of that kind per UTC day:
// 'applied', 'duplicate' (its seq was taken already) or 'daily_limit' (nothing paid; the
// seq is taken).
const char* const EARNED_SCHEMA = R"SQL(
CREATE OR REPLACE FUNCTION write_judged_subtree(p_owner text, p_client text, p_seq bigint, p_path text,
                                                p_leaves json, p_root text, p_max_bytes bigint,
                                                p_max_leaves bigint, p_checked json, p_gold_path text,
                                                p_gold text) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    answer text;
BEGIN
    PERFORM pg_advisory_xact_lock(hashtextextended(p_owner, 0));
    IF EXISTS (SELECT 1 FROM json_each_text(p_checked) AS c(path, value)
                WHERE (SELECT n.value FROM nodes n WHERE n.path = c.path COLLATE "C") IS DISTINCT FROM c.value) THEN
        RETURN 'changed';
    END IF;
    answer := write_subtree(p_owner, p_client, p_seq, p_path, p_leaves, p_root, p_max_bytes, p_max_leaves);
    IF answer = 'applied' AND p_gold IS NOT NULL THEN
        INSERT INTO nodes(path, value) VALUES (p_gold_path, p_gold)
            ON CONFLICT (path) DO UPDATE SET value = EXCLUDED.value;
    END IF;
    RETURN answer;
END $$;

CREATE TABLE IF NOT EXISTS shop_rewards(
    user_id text NOT NULL,
    kind text NOT NULL,
    day date NOT NULL,
    paid integer NOT NULL,
    PRIMARY KEY(user_id, kind, day));

CREATE OR REPLACE FUNCTION accept_reward(p_user text, p_client text, p_seq bigint, p_kind text, p_gold bigint,
                                         p_per_day integer) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    today date := (now() AT TIME ZONE 'UTC')::date;
    gold_path text := 'users/' || p_user || '/Gold';
BEGIN
    PERFORM pg_advisory_xact_lock(hashtextextended(p_user, 0));
    IF NOT take_client_seq(p_user, p_client, p_seq) THEN
        RETURN 'duplicate';
    END IF;
    IF coalesce((SELECT paid FROM shop_rewards WHERE user_id = p_user AND kind = p_kind AND day = today), 0)
       >= p_per_day THEN
        RETURN 'daily_limit';
    END IF;
    INSERT INTO shop_rewards AS r(user_id, kind, day, paid) VALUES (p_user, p_kind, today, 1)
        ON CONFLICT (user_id, kind, day) DO UPDATE SET paid = r.paid + 1;
    INSERT INTO nodes(path, value) VALUES (gold_path, (node_integer(gold_path) + p_gold)::text)
        ON CONFLICT (path) DO UPDATE SET value = EXCLUDED.value;
    RETURN 'applied';
END $$;
)SQL";

} // namespace cloud
