#include "server/EarnedSchema.h"

namespace cloud
{

// write_judged_subtree lands a direct write that the service judged against the earned
// fields' leaves p_checked ({path: the value read, or null}): under the player's lock it
// answers 'changed' when any of them is no longer as read (another request landed between
// the judging and now: the service judges again), else it is write_subtree's write, and
// when that is applied and p_gold is given, Gold is set to it in the same transaction
// (the price of what the write bought).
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
)SQL";

} // namespace cloud
