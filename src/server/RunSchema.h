// The tables and the function of verified runs and of the leaderboard, applied in the same
// transaction as the rest of the schema.
#pragma once

namespace cloud
{

extern const char* const RUN_SCHEMA;

} // namespace cloud
