// The table and the function of the daily fields' boards, applied in the same transaction
// as the rest of the schema.
#pragma once

namespace cloud
{

extern const char* const DAILY_SCHEMA;

} // namespace cloud
