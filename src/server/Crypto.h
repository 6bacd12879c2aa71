// The few cryptographic helpers the accounts need, over OpenSSL: random identifiers, the
// one-way hashes under which secrets are stored, and HMAC signatures.
#pragma once

#include <string>
#include <string_view>

namespace cloud
{

class Crypto
{
public:
    // bytes random bytes from the system's generator, as lowercase hex (2 × bytes characters).
    static std::string RandomHex(std::size_t bytes);
    // SHA-256 of text as lowercase hex.
    static std::string Sha256Hex(std::string_view text);
    // HMAC-SHA256 of text under key as lowercase hex.
    static std::string HmacSha256Hex(std::string_view key, std::string_view text);
    // Compares two texts in a time that does not depend on where they differ.
    static bool EqualInConstantTime(std::string_view a, std::string_view b);
};

} // namespace cloud
