/*
 * Builds the one SQL script that makes the store's tables and stored functions, and runs it
 * through the pool. The script is plain text joined at run time: the base tables and functions
 * first, then the run, daily and earned parts, between BEGIN and COMMIT. Its first statement takes
 * an advisory lock that lasts until the transaction ends, so two migrations run one after the
 * other. The script must bear being run over a database that already has data: tables, indexes and
 * columns are added only if absent, and functions are replaced in place.
 */
#include "server/Schema.h"

#include "server/DailySchema.h"
#include "server/EarnedSchema.h"
#include "server/PgPool.h"
#include "server/RunSchema.h"

namespace cloud
{
namespace
{
// Paths compare byte by byte (COLLATE "C") whatever the database's locale, so that a
// subtree is exactly the range from "<path>/" to "<path>0" ('0' follows '/', and no
// segment holds a character between them).
constexpr const char* SCHEMA = R"SQL(
SELECT pg_advisory_xact_lock(7212946);

CREATE TABLE IF NOT EXISTS users(
    id text PRIMARY KEY,
    display_name text NOT NULL DEFAULT '',
    created_at timestamptz NOT NULL DEFAULT now());

CREATE TABLE IF NOT EXISTS credentials(
    kind text NOT NULL,
    subject text NOT NULL,
    user_id text NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    PRIMARY KEY(kind, subject));

CREATE TABLE IF NOT EXISTS refresh_tokens(
    token_hash text PRIMARY KEY,
    user_id text NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    expires_at timestamptz NOT NULL);
CREATE INDEX IF NOT EXISTS refresh_tokens_by_user ON refresh_tokens(user_id);
-- Every token rotated from one sign-in is of that sign-in's family; a used token is kept
-- (until it expires) so that its replay is recognised and the whole family revoked.
ALTER TABLE refresh_tokens ADD COLUMN IF NOT EXISTS family text;
ALTER TABLE refresh_tokens ADD COLUMN IF NOT EXISTS used boolean NOT NULL DEFAULT false;
UPDATE refresh_tokens SET family = token_hash WHERE family IS NULL;
ALTER TABLE refresh_tokens ALTER COLUMN family SET NOT NULL;
CREATE INDEX IF NOT EXISTS refresh_tokens_by_family ON refresh_tokens(family);

CREATE TABLE IF NOT EXISTS nodes(
    path text COLLATE "C" PRIMARY KEY,
    value text NOT NULL);

CREATE TABLE IF NOT EXISTS client_sequences(
    owner text NOT NULL,
    client_id text NOT NULL,
    last_seq bigint NOT NULL,
    PRIMARY KEY(owner, client_id));

-- Request budgets are worth losing in a crash: no write-ahead log for them.
CREATE UNLOGGED TABLE IF NOT EXISTS request_buckets(
    owner text PRIMARY KEY,
    tokens double precision NOT NULL,
    refilled_at timestamptz NOT NULL,
    allowed boolean NOT NULL);

-- The ids of the game-service codes that signed someone in, each kept until its code
-- expires: a code signs in once.
CREATE TABLE IF NOT EXISTS spent_codes(
    code_id text PRIMARY KEY,
    expires_at timestamptz NOT NULL);
CREATE INDEX IF NOT EXISTS spent_codes_by_expiry ON spent_codes(expires_at);

CREATE OR REPLACE FUNCTION replace_subtree(p_path text, p_leaves json) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM nodes
     WHERE path = p_path COLLATE "C"
        OR (path >= (p_path || '/') COLLATE "C" AND path < (p_path || '0') COLLATE "C");
    -- A leaf on the way down would shadow the new subtree: writing a/b over a number at a
    -- turns a into an object.
    DELETE FROM nodes
     WHERE path IN (SELECT array_to_string((string_to_array(p_path, '/'))[1:n], '/') COLLATE "C"
                      FROM generate_series(1, array_length(string_to_array(p_path, '/'), 1) - 1) AS n);
    INSERT INTO nodes(path, value) SELECT key, value FROM json_each_text(p_leaves);
END $$;

-- Takes a client's sequence number for its owner when it is above the last one taken:
-- false when it was taken already (the request is a duplicate). The caller holds the
-- owner's lock.
CREATE OR REPLACE FUNCTION take_client_seq(p_owner text, p_client text, p_seq bigint) RETURNS boolean
LANGUAGE plpgsql AS $$
DECLARE
    taken integer;
BEGIN
    INSERT INTO client_sequences AS s(owner, client_id, last_seq) VALUES (p_owner, p_client, p_seq)
        ON CONFLICT (owner, client_id) DO UPDATE SET last_seq = EXCLUDED.last_seq
        WHERE s.last_seq < EXCLUDED.last_seq;
    GET DIAGNOSTICS taken = ROW_COUNT;
    RETURN taken > 0;
END $$;

-- Applies a client's write when its sequence number is above the last one applied for
-- that client, in one transaction; writes to one owner's tree are taken one at a time.
-- A write that would leave the owner's tree (p_root) over its quota of bytes (paths and
-- values) or leaves is undone whole, its sequence number with it.
DROP FUNCTION IF EXISTS write_subtree(text, text, bigint, text, json);
CREATE OR REPLACE FUNCTION write_subtree(p_owner text, p_client text, p_seq bigint, p_path text,
                                         p_leaves json, p_root text, p_max_bytes bigint,
                                         p_max_leaves bigint) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    used_leaves bigint;
    used_bytes bigint;
BEGIN
    PERFORM pg_advisory_xact_lock(hashtextextended(p_owner, 0));
    BEGIN
        IF NOT take_client_seq(p_owner, p_client, p_seq) THEN
            RETURN 'duplicate';
        END IF;
        PERFORM replace_subtree(p_path, p_leaves);
        SELECT count(*), coalesce(sum(octet_length(path) + octet_length(value)), 0)
          INTO used_leaves, used_bytes
          FROM nodes
         WHERE path = p_root COLLATE "C"
            OR (path >= (p_root || '/') COLLATE "C" AND path < (p_root || '0') COLLATE "C");
        IF used_leaves > p_max_leaves OR used_bytes > p_max_bytes THEN
            RAISE EXCEPTION USING ERRCODE = 'SHQ01';
        END IF;
        RETURN 'applied';
    EXCEPTION WHEN SQLSTATE 'SHQ01' THEN
        RETURN 'over_quota';
    END;
END $$;

CREATE OR REPLACE FUNCTION read_subtree(p_path text) RETURNS TABLE(leaf_path text, leaf_value text)
LANGUAGE sql STABLE AS $$
    SELECT path, value FROM nodes
     WHERE path = p_path COLLATE "C"
        OR (path >= (p_path || '/') COLLATE "C" AND path < (p_path || '0') COLLATE "C");
$$;

-- Finds the user of a credential, or makes one; then stores a new refresh token for it.
CREATE OR REPLACE FUNCTION sign_in(p_kind text, p_subject text, p_new_user text, p_display_name text,
                                   p_refresh_hash text, p_refresh_seconds integer)
RETURNS TABLE(signed_user text, signed_name text)
LANGUAGE plpgsql AS $$
DECLARE
    found_user text;
BEGIN
    SELECT c.user_id INTO found_user FROM credentials c WHERE c.kind = p_kind AND c.subject = p_subject;
    IF found_user IS NULL THEN
        INSERT INTO users(id, display_name) VALUES (p_new_user, p_display_name);
        INSERT INTO credentials(kind, subject, user_id) VALUES (p_kind, p_subject, p_new_user)
            ON CONFLICT DO NOTHING;
        IF FOUND THEN
            found_user := p_new_user;
        ELSE -- the same credential signed up through another instance a moment ago
            DELETE FROM users u WHERE u.id = p_new_user;
            SELECT c.user_id INTO found_user FROM credentials c WHERE c.kind = p_kind AND c.subject = p_subject;
        END IF;
    ELSIF p_display_name <> '' THEN
        UPDATE users u SET display_name = p_display_name WHERE u.id = found_user AND u.display_name <> p_display_name;
    END IF;
    -- The game signs in at every start: keep the user's newest sessions, not every one.
    DELETE FROM refresh_tokens r
     WHERE r.user_id = found_user
       AND (r.expires_at <= now()
            OR r.family NOT IN (SELECT k.family FROM refresh_tokens k WHERE k.user_id = found_user AND NOT k.used
                                 ORDER BY k.expires_at DESC LIMIT 9));
    INSERT INTO refresh_tokens(token_hash, user_id, expires_at, family)
        VALUES (p_refresh_hash, found_user, now() + make_interval(secs => p_refresh_seconds), p_refresh_hash);
    RETURN QUERY SELECT u.id, u.display_name FROM users u WHERE u.id = found_user;
END $$;

-- Trades a live refresh token for a new one of its family; a used, unknown or expired
-- token gives no row. A used token presented again means that two holders have it: the
-- whole family is revoked, so that neither the thief's nor the owner's newer token works.
CREATE OR REPLACE FUNCTION rotate_refresh(p_old_hash text, p_new_hash text, p_refresh_seconds integer)
RETURNS TABLE(signed_user text, signed_name text)
LANGUAGE plpgsql AS $$
DECLARE
    owner_id text;
    expiry timestamptz;
    token_family text;
    was_used boolean;
BEGIN
    SELECT r.user_id, r.expires_at, r.family, r.used INTO owner_id, expiry, token_family, was_used
      FROM refresh_tokens r WHERE r.token_hash = p_old_hash FOR UPDATE;
    IF owner_id IS NULL THEN
        RETURN;
    END IF;
    IF was_used THEN
        DELETE FROM refresh_tokens r WHERE r.family = token_family;
        RETURN;
    END IF;
    IF expiry <= now() THEN
        DELETE FROM refresh_tokens r WHERE r.token_hash = p_old_hash;
        RETURN;
    END IF;
    UPDATE refresh_tokens r SET used = true WHERE r.token_hash = p_old_hash;
    INSERT INTO refresh_tokens(token_hash, user_id, expires_at, family)
        VALUES (p_new_hash, owner_id, now() + make_interval(secs => p_refresh_seconds), token_family);
    RETURN QUERY SELECT u.id, u.display_name FROM users u WHERE u.id = owner_id;
END $$;

CREATE OR REPLACE FUNCTION bucket_level(p_tokens double precision, p_at timestamptz, p_burst double precision,
                                        p_per_second double precision) RETURNS double precision
LANGUAGE sql STABLE AS $$
    SELECT LEAST(p_burst, p_tokens + EXTRACT(EPOCH FROM now() - p_at)::double precision * p_per_second);
$$;

-- One request from owner against a token bucket of p_burst refilled at p_per_second;
-- true when it may go ahead. Kept in the database so that it holds across every instance.
-- (PL/pgSQL, like the other writers, so that each connection plans its statements once.)
CREATE OR REPLACE FUNCTION take_request(p_owner text, p_burst double precision, p_per_second double precision)
RETURNS boolean
LANGUAGE plpgsql AS $$
DECLARE
    admitted boolean;
BEGIN
    INSERT INTO request_buckets AS b(owner, tokens, refilled_at, allowed)
        VALUES (p_owner, p_burst - 1, now(), true)
    ON CONFLICT (owner) DO UPDATE SET
        tokens = CASE WHEN bucket_level(b.tokens, b.refilled_at, p_burst, p_per_second) >= 1
                      THEN bucket_level(b.tokens, b.refilled_at, p_burst, p_per_second) - 1
                      ELSE bucket_level(b.tokens, b.refilled_at, p_burst, p_per_second) END,
        allowed = bucket_level(b.tokens, b.refilled_at, p_burst, p_per_second) >= 1,
        refilled_at = now()
    RETURNING b.allowed INTO admitted;
    RETURN admitted;
END $$;

-- Spends the code p_id, valid until p_expiry (Unix seconds): true the first time, false
-- for a replay. The ids of expired codes go: their codes are refused for their expiry.
CREATE OR REPLACE FUNCTION spend_code(p_id text, p_expiry bigint) RETURNS boolean
LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM spent_codes WHERE expires_at < now();
    INSERT INTO spent_codes(code_id, expires_at) VALUES (p_id, to_timestamp(p_expiry))
    ON CONFLICT (code_id) DO NOTHING;
    RETURN FOUND;
END $$;
)SQL";
} // namespace

// Keeps the base script first, because it opens with the advisory lock: a part placed before it
// would run unguarded, and two instances that both pass an IF NOT EXISTS test can still collide in
// PostgreSQL's catalog. A statement added to the script has to work on an empty database and on a
// filled one. The family column shows the way: it is added nullable, filled from token_hash, and
// only then set NOT NULL, since a NOT NULL column without a default is refused on a table with
// rows.
bool Schema::Apply(PgPool& pool, std::string& error)
{
    // One transaction, so that two instances starting at once never half-apply it.
    PgOutcome outcome =
        pool.ExecScript(std::string("BEGIN;") + SCHEMA + RUN_SCHEMA + DAILY_SCHEMA + EARNED_SCHEMA + "COMMIT;");
    // One status answers for the whole script. PostgreSQL makes tables and functions inside the
    // transaction, so an error in a late part also takes back what the earlier parts did, and the
    // database stays as the last successful run left it. A likely cause is a changed function:
    // CREATE OR REPLACE refuses a new return type or renamed parameters, and a new parameter list
    // makes a second overload beside the old one. That is why the script drops the five-argument
    // write_subtree before it creates the one with eight.
    if (outcome.Status != PgStatus::OK)
    {
        // Written only on this path: after a success the caller's string is as it was, so the
        // result, not an empty string, tells the two apart. The migrate command logs this text as
        // the reason of migration_failed and exits with 1.
        error = outcome.Error;
        return false;
    }
    // By now COMMIT has published the tables and functions together and released the advisory
    // lock. An instance that was waiting at the lock then runs the same script, finds the tables
    // there, and defines the functions again with the same bodies. Stored rows stay, and the
    // update that fills in family touches only rows where it is still NULL, so a second run
    // changes none of them.
    return true;
}

} // namespace cloud
