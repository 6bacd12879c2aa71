/*
 * Checks a signed text code and returns the player name inside it. The code is cut into name,
 * expiry and signature, and the signature is compared with an HMAC of everything before the last
 * colon. Only after that match are the expiry and the name judged. A refusal sets error and
 * returns nullopt.
 */
#include "server/GameServiceCode.h"

#include "server/Crypto.h"

#include <charconv>

namespace cloud
{
namespace
{
constexpr std::string_view PREFIX = "local:";

bool _isPrintableName(std::string_view name)
{
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed, and count
    // as control characters.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    return !name.empty();
}
} // namespace

std::optional<std::string> GameServiceCode::Verify(const std::string& code, const std::string& key,
                                                   std::int64_t now, std::string& error)
{
    // A signature made under an empty key would prove nothing, so an empty key turns this sign-in
    // off.
    if (key.empty())
    {
        error = "game-service sign-in is not configured";
        return std::nullopt;
    }
    // The name may hold ':' itself, so the code is read from its end.
    const std::size_t signatureColon = code.rfind(':');
    // For "local:Ann:50:ab" the colons found are at 12 and 9. The test for 0 keeps signatureColon
    // - 1 from wrapping round.
    const std::size_t expiryColon = signatureColon == std::string::npos || signatureColon == 0
                                        ? std::string::npos
                                        : code.rfind(':', signatureColon - 1);
    // An expiry colon below 6 is the prefix's own, as in "local:50:ab", which has no name field.
    if (code.rfind(PREFIX, 0) != 0 || expiryColon == std::string::npos || expiryColon < PREFIX.size())
    {
        error = "malformed game-service code";
        return std::nullopt;
    }
    const std::string signedPart = code.substr(0, signatureColon);
    std::string signature = code.substr(signatureColon + 1);
    // HmacSha256Hex writes lowercase, so a signature in uppercase hex is folded before the
    // comparison.
    for (char& c : signature)
        c = static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);
    const std::string name = code.substr(PREFIX.size(), expiryColon - PREFIX.size());
    const std::string expiryText = code.substr(expiryColon + 1, signatureColon - expiryColon - 1);
    std::int64_t expiry = 0;
    const auto [end, fault] =
        std::from_chars(expiryText.data(), expiryText.data() + expiryText.size(), expiry);
    // from_chars stops at the first character that is no digit; asking for the end of the text
    // refuses "50x".
    if (fault != std::errc() || end != expiryText.data() + expiryText.size() || expiryText.empty())
    {
        error = "malformed game-service code";
        return std::nullopt;
    }
    if (!Crypto::EqualInConstantTime(signature, Crypto::HmacSha256Hex(key, signedPart)))
    {
        error = "game-service code with a bad signature";
        return std::nullopt;
    }
    // A code is already expired in the very second it names.
    if (expiry <= now)
    {
        error = "expired game-service code";
        return std::nullopt;
    }
    // The length is counted in bytes, so a name in non-ASCII letters reaches the limit with fewer
    // characters.
    if (name.size() > MAX_NAME_LENGTH || !_isPrintableName(name))
    {
        error = "game-service code with an unusable player name";
        return std::nullopt;
    }
    return name;
}

} // namespace cloud
