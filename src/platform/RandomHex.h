// Random text for ids and secrets that must never repeat between devices or runs: it comes
// from the system's entropy source, never from the game's seeded generator.
#pragma once

#include <cstddef>
#include <string>

namespace platform
{

// 2 * bytes lower-case hexadecimal digits.
std::string RandomHex(std::size_t bytes);

} // namespace platform
