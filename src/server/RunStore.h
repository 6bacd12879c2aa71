// What the service asks of the database about verified runs: taking a verified win into
// the player's record (see RunSchema), the fields only the service's rules change (see
// EarnedFields) and a direct write judged by them, and the leaderboard.
#pragma once

#include "server/CloudStore.h"
#include "server/EarnedFields.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cloud
{

enum class RunOutcome
{
    APPLIED,
    DUPLICATE,   // its sequence number was taken already: nothing changed
    OTHER_LEVEL, // the stored record is not at the level the run played
    SEED_USED,   // a verified run of this player already started from this seed
};

enum class RewardOutcome
{
    APPLIED,
    DUPLICATE,   // its sequence number was taken already: nothing changed
    DAILY_LIMIT, // the day's rewards of its kind are paid already: nothing changed
};

struct VerifiedWin
{
    std::string UserId;
    std::string ClientId;
    std::int64_t Seq = 0;
    int Level = 0;
    std::string Seed;
    double GameTime = 0;
    std::int64_t Gold = 0;
};

struct LeaderboardPlace
{
    std::int64_t Rank = 0; // 1 for the most levels won; players level with each other share it
    std::string DisplayName;
    std::int64_t LevelsWon = 0;
    bool Own = false; // the asking player's
};

struct Leaderboard
{
    std::vector<LeaderboardPlace> Top;         // best first, at most TOP_PLACES
    std::optional<LeaderboardPlace> OwnPlace;  // none before the player's first verified win
};

class RunStore
{
public:
    static constexpr int TOP_PLACES = 100;

    explicit RunStore(PgPool& pool) : m_pool(pool) {}

    Stored<RunOutcome> Accept(const VerifiedWin& win);
    // A shop reward of kind paying gold, in order with the player's writes, at most
    // perDay of that kind per UTC day.
    Stored<RewardOutcome> AcceptReward(const std::string& userId, const std::string& clientId,
                                       std::int64_t seq, const std::string& kind, std::int64_t gold,
                                       int perDay);
    // The leaves kept at EarnedFields::Paths of the player's record.
    Stored<std::vector<NodeLeaf>> EarnedLeaves(const std::string& userId);
    // A direct write of the player's record judged against earned, the leaves read then:
    // as CloudStore::WriteSubtree, and the Gold set to gold when given, in one
    // transaction, only while those leaves are still as read (CHANGED otherwise).
    Stored<WriteOutcome> WriteJudged(const std::string& userId, const std::string& clientId, std::int64_t seq,
                                     const std::string& path, const std::vector<NodeLeaf>& leaves,
                                     const Quota& quota, const std::vector<NodeLeaf>& earned,
                                     std::optional<std::int64_t> gold);
    Stored<Leaderboard> Read(const std::string& userId);

private:
    PgPool& m_pool;
};

} // namespace cloud
