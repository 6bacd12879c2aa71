/*
 * Turns each store operation into one SQL statement and its result rows into typed answers. Every
 * statement goes through a pool's Exec with its values passed as text parameters, numbers being
 * cast back inside the SQL. The helpers at the top then decode the outcome by shape: leaf rows, an
 * account row, a single boolean or a write's text answer. Status must be read before Value
 * throughout, because a failed call still carries a filler Value, while a refusal by the
 * database's own rules comes back as OK.
 */
#include "server/CloudStore.h"

namespace cloud
{
namespace
{
using Json = nlohmann::json;

// Builds one JSON object keyed by leaf path, so a whole write travels as a single json parameter.
// If two leaves share a path, the later one wins.
std::string _leavesObject(const std::vector<NodeLeaf>& leaves)
{
    Json object = Json::object();
    for (const NodeLeaf& leaf : leaves)
        object[leaf.Path] = leaf.Value;
    // With the replace handler, bytes that are not valid UTF-8 become the replacement character;
    // the default handler would throw from dump instead.
    return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The subtree at path from the result's rows of (leaf path, leaf value) in its columns
// from first on; a row whose leaf path is NULL holds no leaf.
Stored<Json> _subtree(const std::string& path, const PgResult& result, int first)
{
    std::vector<NodeLeaf> rows;
    rows.reserve(static_cast<std::size_t>(result.Rows()));
    // The NULL test matters for the admitted read, whose LEFT JOIN yields a row even when there
    // are no leaves.
    for (int row = 0; row < result.Rows(); ++row)
        if (!result.IsNull(row, first))
            rows.push_back({result.Text(row, first), result.Text(row, first + 1)});
    Stored<Json> stored{PgStatus::OK, nullptr, {}};
    if (!NodeTree::Assemble(path, rows, stored.Value, stored.Error))
        stored.Status = PgStatus::FAILED;
    return stored;
}

// No row is a valid answer, not an error: the Status stays OK with nullopt, and the caller decides
// what that means.
Stored<std::optional<Account>> _account(PgOutcome outcome)
{
    if (outcome.Status != PgStatus::OK)
        return Stored<std::optional<Account>>::Failed(outcome);
    Stored<std::optional<Account>> stored{PgStatus::OK, std::nullopt, {}};
    if (outcome.Result.Rows() == 1)
        stored.Value = Account{outcome.Result.Text(0, 0), outcome.Result.Text(0, 1)};
    return stored;
}

// PostgreSQL writes a boolean as t or f in text form, hence the comparison with "t". An answer
// without exactly one row is a failure, so it can't be mistaken for false.
Stored<bool> _flag(PgOutcome outcome)
{
    if (outcome.Status != PgStatus::OK)
        return Stored<bool>::Failed(outcome);
    if (outcome.Result.Rows() != 1)
        return {PgStatus::FAILED, false, "the database gave no answer row"};
    return {PgStatus::OK, outcome.Result.Text(0, 0) == "t", {}};
}
} // namespace

Stored<WriteOutcome> WriteOutcomeOf(const PgOutcome& outcome)
{
    if (outcome.Status != PgStatus::OK)
        return Stored<WriteOutcome>::Failed(outcome);
    static const std::pair<const char*, WriteOutcome> s_answers[] = {
        {"applied", WriteOutcome::APPLIED},       {"duplicate", WriteOutcome::DUPLICATE},
        {"over_quota", WriteOutcome::OVER_QUOTA}, {"changed", WriteOutcome::CHANGED},
        {"throttled", WriteOutcome::THROTTLED}};
    // A result without exactly one row becomes the empty string, which matches no entry and so
    // ends in FAILED, as does an unfamiliar word.
    const std::string answer = outcome.Result.Rows() == 1 ? outcome.Result.Text(0, 0) : "";
    for (const auto& [text, value] : s_answers)
        if (answer == text)
            return {PgStatus::OK, value, {}};
    // DUPLICATE only fills the Value here; FAILED is the real answer.
    return {PgStatus::FAILED, WriteOutcome::DUPLICATE, "the database gave no write outcome"};
}

bool CloudStore::Ping(std::chrono::milliseconds limit)
{
    return m_pool.Exec("SELECT 1", {}, limit).Status == PgStatus::OK;
}

Stored<Json> CloudStore::ReadSubtree(const std::string& path, bool fromStandby)
{
    // Without a replica pool, a read that a standby could serve goes to the primary.
    PgPool& pool = fromStandby && m_replicas != nullptr ? *m_replicas : m_pool;
    PgOutcome outcome = pool.Exec("SELECT leaf_path, leaf_value FROM read_subtree($1)", {path});
    if (outcome.Status != PgStatus::OK)
        return Stored<Json>::Failed(outcome);
    return _subtree(path, outcome.Result, 0);
}

// OFFSET 0 keeps the planner from merging the inner query into the outer one, so the budget is
// charged in one place although admitted is used twice. When it is false, the CASE hands
// read_subtree a NULL path.
Stored<std::optional<Json>> CloudStore::ReadSubtreeAdmitted(const Budget& budget, const std::string& path)
{
    // One row (admitted, NULL, NULL) when refused or the subtree is empty, else one row per leaf.
    PgOutcome outcome =
        m_pool.Exec("SELECT t.admitted, r.leaf_path, r.leaf_value "
                    "FROM (SELECT take_request($1, $2::double precision, $3::double precision) AS admitted "
                    "OFFSET 0) t LEFT JOIN LATERAL read_subtree(CASE WHEN t.admitted THEN $4 END) r ON true",
                    {budget.Owner, std::to_string(budget.Burst), std::to_string(budget.PerSecond), path});
    if (outcome.Status != PgStatus::OK)
        return Stored<std::optional<Json>>::Failed(outcome);
    if (outcome.Result.Rows() < 1)
        return {PgStatus::FAILED, std::nullopt, "the database gave no answer row"};
    // Each row repeats the same admitted value, so the first one settles it. nullopt means the
    // budget refused; an admitted read of an empty subtree goes on to the assembly below.
    if (outcome.Result.Text(0, 0) != "t")
        return {PgStatus::OK, std::nullopt, {}};
    // Column 0 holds admitted, so the leaf path and value start at column 1.
    Stored<Json> subtree = _subtree(path, outcome.Result, 1);
    return {subtree.Status, std::move(subtree.Value), std::move(subtree.Error)};
}

Stored<WriteOutcome> CloudStore::WriteSubtree(const std::string& owner, const std::string& clientId,
                                              std::int64_t seq, const std::string& path,
                                              const std::vector<NodeLeaf>& leaves, const std::string& root,
                                              const Quota& quota)
{
    return WriteOutcomeOf(
        m_pool.Exec("SELECT write_subtree($1, $2, $3::bigint, $4, $5::json, $6, $7::bigint, $8::bigint)",
                    {owner, clientId, std::to_string(seq), path, _leavesObject(leaves), root,
                     std::to_string(quota.Bytes), std::to_string(quota.Leaves)}));
}

// Parameters $1 to $8 keep the order of WriteSubtree and the budget follows as $9 and $10. $1
// serves as both bucket owner and write owner. to_string gives a double six decimals, so a
// PerSecond of 0.5 is sent as 0.500000.
Stored<WriteOutcome> CloudStore::WriteSubtreeAdmitted(const Budget& budget, const std::string& clientId,
                                                      std::int64_t seq, const std::string& path,
                                                      const std::vector<NodeLeaf>& leaves,
                                                      const std::string& root, const Quota& quota)
{
    // CASE calls the write only when the budget let the request in.
    return WriteOutcomeOf(
        m_pool.Exec("SELECT CASE WHEN take_request($1, $9::double precision, $10::double precision) "
                    "THEN write_subtree($1, $2, $3::bigint, $4, $5::json, $6, $7::bigint, $8::bigint) ELSE "
                    "'throttled' END",
                    {budget.Owner, clientId, std::to_string(seq), path, _leavesObject(leaves), root,
                     std::to_string(quota.Bytes), std::to_string(quota.Leaves), std::to_string(budget.Burst),
                     std::to_string(budget.PerSecond)}));
}

// The selected value is the constant true, so an OK answer always carries true; failure shows only
// in Status.
Stored<bool> CloudStore::ReplaceSubtree(const std::string& path, const std::vector<NodeLeaf>& leaves)
{
    return _flag(
        m_pool.Exec("SELECT true FROM replace_subtree($1, $2::json)", {path, _leavesObject(leaves)}));
}

Stored<Account> CloudStore::SignIn(const std::string& kind, const std::string& subject,
                                   const std::string& newUserId, const std::string& displayName,
                                   const std::string& refreshHash, int refreshSeconds)
{
    Stored<std::optional<Account>> found = _account(
        m_pool.Exec("SELECT signed_user, signed_name FROM sign_in($1, $2, $3, $4, $5, $6::integer)",
                    {kind, subject, newUserId, displayName, refreshHash, std::to_string(refreshSeconds)}));
    // Unlike a refresh, a sign-in must produce a user, so an OK answer without one is turned into
    // FAILED.
    if (found.Status == PgStatus::OK && !found.Value)
        return {PgStatus::FAILED, {}, "the sign-in gave no user"};
    // value_or supplies an empty Account when the call failed, since found.Value is then nullopt.
    return {found.Status, found.Value.value_or(Account{}), found.Error};
}

// An OK Status with nullopt means the old token was not accepted, which callers can tell apart
// from a database failure by the Status.
Stored<std::optional<Account>> CloudStore::RotateRefresh(const std::string& oldHash,
                                                         const std::string& newHash, int refreshSeconds)
{
    return _account(m_pool.Exec("SELECT signed_user, signed_name FROM rotate_refresh($1, $2, $3::integer)",
                                {oldHash, newHash, std::to_string(refreshSeconds)}));
}

Stored<bool> CloudStore::SpendCode(const std::string& codeId, std::int64_t expiry)
{
    return _flag(m_pool.Exec("SELECT spend_code($1, $2::bigint)", {codeId, std::to_string(expiry)}));
}

Stored<bool> CloudStore::TakeRequest(const std::string& owner, double burst, double perSecond)
{
    return _flag(m_pool.Exec("SELECT take_request($1, $2::double precision, $3::double precision)",
                             {owner, std::to_string(burst), std::to_string(perSecond)}));
}

} // namespace cloud
