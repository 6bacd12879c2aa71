#include "server/GameServiceCode.h"

#include "support/TestProvider.h"

#include <gtest/gtest.h>

namespace
{
using cloud::GameServiceCode;
using cloudtest::HonestProvider;
using cloudtest::TestProvider;
using Json = nlohmann::json;

constexpr std::int64_t NOW = 1'800'000'000;

Json _with(Json claims, const char* name, Json value)
{
    if (value.is_null())
        claims.erase(name);
    else
        claims[name] = std::move(value);
    return claims;
}

// The header and claims of code with the signature of another.
std::string _resigned(const std::string& code, const std::string& signedOne)
{
    return code.substr(0, code.rfind('.')) + signedOne.substr(signedOne.rfind('.'));
}

TEST(GameServiceCode, AcceptsOnlyAShortLivedCodeTheProviderSignedForThisService)
{
    const TestProvider forger;
    const Json honest = TestProvider::Claims("Nova", NOW);
    const std::string& publicKey = HonestProvider().PublicPem();
    struct Case
    {
        const char* What;
        std::string Code;
        std::optional<std::string> Player;
    };
    const Case cases[] = {
        {"honest", HonestProvider().Sign(honest), "Nova"},
        {"a name holding dots and colons", HonestProvider().Sign(_with(honest, "sub", "a.b:c")), "a.b:c"},
        {"issued a little ahead of this clock",
         HonestProvider().Sign(_with(_with(honest, "iat", NOW + 30), "exp", NOW + 330)), "Nova"},
        {"signed with another key", forger.Sign(honest), std::nullopt},
        {"HS256 keyed with the public key", TestProvider::SignHmac(honest, publicKey), std::nullopt},
        {"a name changed after signing",
         _resigned(HonestProvider().Sign(_with(honest, "sub", "Evee")), HonestProvider().Sign(honest)),
         std::nullopt},
        {"another audience", HonestProvider().Sign(_with(honest, "aud", "another-game")), std::nullopt},
        {"no audience", HonestProvider().Sign(_with(honest, "aud", nullptr)), std::nullopt},
        {"another issuer", HonestProvider().Sign(_with(honest, "iss", "someone-else")), std::nullopt},
        {"expired", HonestProvider().Sign(_with(_with(honest, "iat", NOW - 400), "exp", NOW - 100)),
         std::nullopt},
        {"living an hour", HonestProvider().Sign(_with(honest, "exp", NOW + 3600)), std::nullopt},
        {"an expiry of 2^62", HonestProvider().Sign(_with(honest, "exp", std::int64_t{1} << 62)),
         std::nullopt},
        {"no issue time", HonestProvider().Sign(_with(honest, "iat", nullptr)), std::nullopt},
        {"issued in the future",
         HonestProvider().Sign(_with(_with(honest, "iat", NOW + 3000), "exp", NOW + 3300)), std::nullopt},
        {"no id", HonestProvider().Sign(_with(honest, "jti", nullptr)), std::nullopt},
        {"a short id", HonestProvider().Sign(_with(honest, "jti", "1")), std::nullopt},
        {"an empty name", HonestProvider().Sign(_with(honest, "sub", "")), std::nullopt},
        {"a name with a newline", HonestProvider().Sign(_with(honest, "sub", "No\nva")), std::nullopt},
        {"a name too long", HonestProvider().Sign(_with(honest, "sub", std::string(65, 'n'))), std::nullopt},
        {"the old unsigned form", "local:Nova", std::nullopt},
    };
    for (const Case& c : cases)
    {
        std::string error;
        const auto claims = GameServiceCode::Verify(c.Code, publicKey, NOW, error);
        EXPECT_EQ(claims ? std::optional(claims->Player) : std::nullopt, c.Player) << c.What;
        EXPECT_EQ(error.empty(), c.Player.has_value()) << c.What << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(GameServiceCode::Verify(HonestProvider().Sign(honest), "", NOW, error))
        << "no key configured";
    const auto claims = GameServiceCode::Verify(HonestProvider().Sign(honest), publicKey, NOW, error);
    ASSERT_TRUE(claims);
    EXPECT_EQ(claims->CodeId, honest["jti"]);
    EXPECT_EQ(claims->Expiry, NOW + 300);
}

TEST(GameServiceCode, TheSettingMustBeAnRsaPublicKey)
{
    EXPECT_EQ(GameServiceCode::CheckPublicKey(HonestProvider().PublicPem()), "");
    for (const std::string& key :
         {std::string("not a key"),
          std::string("-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n"),
          std::string("shared-code-key-0123456789abcdef0123456789")})
        EXPECT_NE(GameServiceCode::CheckPublicKey(key), "") << key;
}

} // namespace
