// The HMAC-SHA-256 of a text under a key: the signature of the local game service's codes.
// The desktop takes OpenSSL's; the page has its own (platform/web).
#pragma once

#include <string>

namespace platform
{

// The digest's 32 bytes; empty when it could not be made.
std::string HmacSha256(const std::string& key, const std::string& text);
// The digest as 64 lower-case hex digits; empty when it could not be made.
std::string HmacSha256Hex(const std::string& key, const std::string& text);

} // namespace platform
