// The functions that land a direct write judged by the earned fields' rules and pay the
// shop's rewards, applied in the same transaction as the rest of the schema.
#pragma once

namespace cloud
{

extern const char* const EARNED_SCHEMA;

} // namespace cloud
