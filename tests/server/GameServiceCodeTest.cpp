/*
 * Checks which game service codes are accepted, from a table of codes that are each valid or
 * altered in one way. A code reads local, name, expiry and a hex HMAC of those three, joined by
 * colons. The clock is passed in, so the outcome does not depend on when the test runs.
 */
#include "server/GameServiceCode.h"

#include "server/Crypto.h"

#include <gtest/gtest.h>

namespace
{
using cloud::Crypto;
using cloud::GameServiceCode;

constexpr const char* KEY = "shared-code-key-0123456789abcdef0123456789";
constexpr std::int64_t NOW = 1'800'000'000;

std::string _signed(const std::string& name, std::int64_t expiry, const std::string& key = KEY)
{
    const std::string body = "local:" + name + ":" + std::to_string(expiry);
    return body + ":" + Crypto::HmacSha256Hex(key, body);
}

TEST(GameServiceCode, AcceptsOnlyAnUnexpiredCodeSignedWithTheSharedKey)
{
    struct Case
    {
        const char* What;
        std::string Code;
        std::string Key;
        // The name Verify should return, or nullopt where the code must be refused.
        std::optional<std::string> Player;
    };
    // The offsets cut a signed code at its fields: 10 skips "local:Nova", 21 also skips the colon
    // and the ten-digit expiry, and 5 skips "local". A name with colons parses only if expiry and
    // signature are split off from the end. An expiry equal to NOW already counts as expired. The
    // code with "soon" is correctly signed, so its refusal comes from the expiry and not the
    // signature.
    const Case cases[] = {
        {"valid", _signed("Nova", NOW + 60), KEY, "Nova"},
        {"a name holding colons", _signed("a:b:c", NOW + 60), KEY, "a:b:c"},
        {"another key", _signed("Nova", NOW + 60, "another-key-0123456789abcdef0123456789"), KEY,
         std::nullopt},
        {"expired", _signed("Nova", NOW), KEY, std::nullopt},
        {"the unsigned form", "local:Nova", KEY, std::nullopt},
        {"a name changed after signing", "local:Eve" + _signed("Nova", NOW + 60).substr(10), KEY,
         std::nullopt},
        {"an expiry changed after signing",
         "local:Nova:" + std::to_string(NOW + 999) + _signed("Nova", NOW + 60).substr(21), KEY, std::nullopt},
        {"another provider", "other" + _signed("Nova", NOW + 60).substr(5), KEY, std::nullopt},
        {"an empty name", _signed("", NOW + 60), KEY, std::nullopt},
        {"no key configured", _signed("Nova", NOW + 60), "", std::nullopt},
        {"not a number", "local:Nova:soon:" + Crypto::HmacSha256Hex(KEY, "local:Nova:soon"), KEY,
         std::nullopt},
    };
    for (const Case& c : cases)
    {
        std::string error;
        EXPECT_EQ(GameServiceCode::Verify(c.Code, c.Key, NOW, error), c.Player) << c.What;
        // An error text must be given exactly when no player is returned.
        EXPECT_EQ(error.empty(), c.Player.has_value()) << c.What;
    }
}

} // namespace
