// What the service asks of the database, each operation one call to a stored function
// (see Schema): the node tree, the accounts and the per-user request budgets. Stateless:
// every instance holds only its connection pool.
#pragma once

#include "server/NodeTree.h"
#include "server/PgPool.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace cloud
{

template <typename T> struct Stored
{
    PgStatus Status = PgStatus::FAILED;
    T Value{};
    std::string Error;

    // The answer of a call the database did not carry out: its status and why.
    static Stored Failed(const PgOutcome& outcome) { return {outcome.Status, T{}, outcome.Error}; }
};

struct Account
{
    std::string UserId;
    std::string DisplayName;
};

// What one player's tree may hold: bytes of its paths and values together, and leaves.
struct Quota
{
    std::int64_t Bytes = 0;
    std::int64_t Leaves = 0;
};

enum class WriteOutcome
{
    APPLIED,
    DUPLICATE,  // its sequence number was applied already: nothing changed
    OVER_QUOTA, // it would leave the tree over its quota: nothing changed
    CHANGED,    // the values it was judged against changed before it landed: nothing changed
    THROTTLED,  // the owner's request budget is spent (TakeRequest): nothing changed
};

// What a call to one of the write functions of the schema came to (their text answers:
// applied, duplicate, over_quota, changed, throttled).
Stored<WriteOutcome> WriteOutcomeOf(const PgOutcome& outcome);

// One owner's request budget: a token bucket of Burst requests refilled at PerSecond.
struct Budget
{
    std::string Owner;
    double Burst = 0;
    double PerSecond = 0;
};

class CloudStore
{
public:
    // replicas: the pool of the reads a standby may serve; nullptr sends them to pool.
    explicit CloudStore(PgPool& pool, PgPool* replicas = nullptr) : m_pool(pool), m_replicas(replicas) {}
    PgPool& Pool() { return m_pool; } // for the other stores of the same database

    // True when the database answers within limit.
    bool Ping(std::chrono::milliseconds limit);
    // The subtree at path as JSON, null when it holds nothing. fromStandby: the subtree
    // changes only by the administrator's load, so a standby's copy will do.
    Stored<nlohmann::json> ReadSubtree(const std::string& path, bool fromStandby = false);
    // Replaces the subtree at path with leaves when seq is above the last sequence number
    // applied for (owner, clientId) and the tree at root stays within quota afterwards.
    Stored<WriteOutcome> WriteSubtree(const std::string& owner, const std::string& clientId, std::int64_t seq,
                                      const std::string& path, const std::vector<NodeLeaf>& leaves,
                                      const std::string& root, const Quota& quota);
    // A request against budget and, when it may go ahead, the read of path (from the
    // primary) or the write (its owner: the budget's), in one statement: one round trip
    // and one commit for what a player's request asks. Value nullopt (read) or THROTTLED
    // (write, nothing changed) when the budget is spent.
    Stored<std::optional<nlohmann::json>> ReadSubtreeAdmitted(const Budget& budget, const std::string& path);
    Stored<WriteOutcome> WriteSubtreeAdmitted(const Budget& budget, const std::string& clientId,
                                              std::int64_t seq, const std::string& path,
                                              const std::vector<NodeLeaf>& leaves, const std::string& root,
                                              const Quota& quota);
    // Replaces the subtree at path unconditionally: the administrator's loads.
    Stored<bool> ReplaceSubtree(const std::string& path, const std::vector<NodeLeaf>& leaves);
    // The user of credential (kind, subject), made now when there is none (as newUserId,
    // named displayName); stores refreshHash as one of its refresh tokens.
    Stored<Account> SignIn(const std::string& kind, const std::string& subject, const std::string& newUserId,
                           const std::string& displayName, const std::string& refreshHash,
                           int refreshSeconds);
    // Trades the refresh token hashed oldHash for newHash; nullopt when it is unknown,
    // already used or expired.
    Stored<std::optional<Account>> RotateRefresh(const std::string& oldHash, const std::string& newHash,
                                                 int refreshSeconds);
    // Spends the game-service code codeId (valid until expiry, Unix seconds); Value is
    // false when it was spent before.
    Stored<bool> SpendCode(const std::string& codeId, std::int64_t expiry);
    // One request from owner against its budget; Value tells whether it may go ahead.
    Stored<bool> TakeRequest(const std::string& owner, double burst, double perSecond);

private:
    PgPool& m_pool;
    PgPool* m_replicas;
};

} // namespace cloud
