// What the service asks of the database about the daily fields: taking a verified run onto
// its day's board (see DailySchema), and reading a day's board.
#pragma once

#include "server/CloudStore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cloud
{

enum class DailyOutcome
{
    APPLIED,
    DUPLICATE,  // its sequence number was taken already: nothing changed
    DAILY_DONE, // the player's run of that day is on the board already
};

struct VerifiedDailyRun
{
    std::string UserId;
    std::string ClientId;
    std::int64_t Seq = 0;
    std::string Day; // "YYYY-MM-DD"
    std::string Seed;
    double GameTime = 0;
};

struct DailyPlace
{
    std::int64_t Rank = 0; // 1 for the quickest; players with the same time share it
    std::string DisplayName;
    double GameTime = 0;
    bool Own = false; // the asking player's
};

struct DailyBoard
{
    std::vector<DailyPlace> Top;        // quickest first, at most TOP_PLACES
    std::optional<DailyPlace> OwnPlace; // none when the player has no run on that day's board
};

class DailyStore
{
public:
    static constexpr int TOP_PLACES = 100;

    explicit DailyStore(PgPool& pool) : m_pool(pool) {}

    Stored<DailyOutcome> Accept(const VerifiedDailyRun& run);
    Stored<DailyBoard> Read(const std::string& day, const std::string& userId);

private:
    PgPool& m_pool;
};

} // namespace cloud
