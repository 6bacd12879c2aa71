// The HMAC-SHA-256 of a text under a key, as 64 lower-case hex digits: the signature of
// the local game service's codes.
#pragma once

#include <string>

namespace platform
{

std::string HmacSha256Hex(const std::string& key, const std::string& text);

} // namespace platform
