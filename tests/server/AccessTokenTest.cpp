/*
 * Issues access tokens and verifies them at chosen moments, telling VALID, EXPIRED and INVALID
 * apart. The time is passed in as a number of seconds, so no test waits or reads a clock. Refusals
 * are tested from two sides: tokens whose signature is wrong or absent, and tokens signed through
 * libjwt with the right key but carrying claims the verifier must turn down.
 */
#include "server/AccessToken.h"

#include <gtest/gtest.h>
#include <jwt.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <variant>

namespace
{
using cloud::AccessToken;
using cloud::TokenCheck;

// Shared by the verifier and _signed, so that the claims cases are refused for their claims and
// not for their signature.
constexpr const char* KEY = "token-key-0123456789abcdef0123456789abcdef";
constexpr std::int64_t NOW = 1'800'000'000;

TEST(AccessToken, NamesItsUserUntilItExpires)
{
    const AccessToken tokens(KEY, 900);
    const std::string token = tokens.Issue("u1", NOW);
    std::string user;
    // The expiry second itself is already too late: with a life of 900, NOW + 899 still passes and
    // NOW + 900 does not.
    EXPECT_EQ(tokens.Verify(token, NOW + 899, user), TokenCheck::VALID);
    EXPECT_EQ(user, "u1");
    EXPECT_EQ(tokens.Verify(token, NOW + 900, user), TokenCheck::EXPIRED);
}

TEST(AccessToken, RefusesTokensNotSignedByTheService)
{
    const AccessToken tokens(KEY, 900);
    const std::string token = tokens.Issue("u1", NOW);
    const std::size_t firstDot = token.find('.');
    const std::size_t lastDot = token.rfind('.');
    // {"alg":"none","typ":"JWT"} with the same claims and no signature.
    const std::string unsigned_ =
        "eyJhbGciOiJub25lIiwidHlwIjoiSldUIn0" + token.substr(firstDot, lastDot - firstDot) + ".";
    std::string tampered = token;
    // Changes the fifth character of the claims part. Choosing B when an A is there guarantees a
    // real change, and both letters belong to the token's alphabet.
    tampered[firstDot + 5] = tampered[firstDot + 5] == 'A' ? 'B' : 'A';

    // The first is whole and well formed but made with another key; the last keeps header and
    // claims and loses the final dot with the signature.
    const std::string forged[] = {AccessToken("another-key-0123456789abcdef0123456789", 900).Issue("u1", NOW),
                                  unsigned_,
                                  tampered,
                                  "",
                                  "not-a-token",
                                  token.substr(0, lastDot)};
    for (const std::string& candidate : forged)
    {
        std::string user;
        EXPECT_EQ(tokens.Verify(candidate, NOW, user), TokenCheck::INVALID) << candidate;
    }
}

// A token signed with the service's own key but with claims of the test's choosing: what
// a leaked key or a confused issuer would make.
std::string _signed(const std::map<std::string, std::variant<std::string, long>>& claims)
{
    jwt_t* jwt = nullptr;
    jwt_new(&jwt);
    for (const auto& [name, value] : claims)
        if (const auto* text = std::get_if<std::string>(&value))
            jwt_add_grant(jwt, name.c_str(), text->c_str());
        else
            jwt_add_grant_int(jwt, name.c_str(), std::get<long>(value));
    // The length leaves out the terminating zero, which would otherwise become part of the key and
    // spoil the signature.
    jwt_set_alg(jwt, JWT_ALG_HS256, reinterpret_cast<const unsigned char*>(KEY), static_cast<int>(std::strlen(KEY)));
    char* encoded = jwt_encode_str(jwt);
    // Copied before the free below, because the encoded text is a heap buffer that this function
    // has to release.
    std::string token = encoded;
    std::free(encoded);
    jwt_free(jwt);
    return token;
}

TEST(AccessToken, RefusesWellSignedTokensWithClaimsTheServiceNeverIssues)
{
    const AccessToken tokens(KEY, 900);
    using Claims = std::map<std::string, std::variant<std::string, long>>;
    // The accepted set of claims. Each case below departs from it only in the claims it names, so
    // a refusal can be put down to them.
    const Claims good = {{"iss", std::string("starhaul-cloud")}, {"sub", std::string("u1")},
                         {"typ", std::string("access")},         {"aud", std::string("starhaul-game")},
                         {"iat", long{NOW}},                     {"exp", long{NOW + 900}}};
    std::string user;
    ASSERT_EQ(tokens.Verify(_signed(good), NOW, user), TokenCheck::VALID); // the fixture itself is sound

    struct Case
    {
        const char* Name;
        Claims Changes;
        bool Drop; // the claims named in Changes are removed instead
    };
    // The times are picked to break one rule each. "Issued in the future" lives only 400 seconds
    // (4000 - 3600), within the 900 allowed; the last case lives 1010 (1000 + 10), though it has
    // begun and has not expired.
    const Case cases[] = {
        {"no audience", {{"aud", std::string()}}, true},
        {"another audience", {{"aud", std::string("another-game")}}, false},
        {"no issue time", {{"iat", long{}}}, true},
        {"issued in the future", {{"iat", long{NOW + 3600}}, {"exp", long{NOW + 4000}}}, false},
        {"not valid before an hour from now", {{"nbf", long{NOW + 3600}}}, false},
        {"an expiry of 2^62", {{"exp", long{1} << 62}}, false},
        {"a life longer than the service gives", {{"iat", long{NOW - 10}}, {"exp", long{NOW + 1000}}}, false},
    };
    for (const Case& c : cases)
    {
        Claims claims = good;
        // With Drop set only the names count, and the values are placeholders.
        for (const auto& [name, value] : c.Changes)
            if (c.Drop)
                claims.erase(name);
            else
                claims[name] = value;
        EXPECT_EQ(tokens.Verify(_signed(claims), NOW, user), TokenCheck::INVALID) << c.Name;
    }
    // A clock a little behind the issuer's is allowed for.
    Claims early = good;
    // Thirty seconds ahead, with the life still exactly 900 (930 - 30), so that only the clock
    // difference is tested.
    early["iat"] = long{NOW + 30};
    early["exp"] = long{NOW + 930};
    EXPECT_EQ(tokens.Verify(_signed(early), NOW, user), TokenCheck::VALID);
}

} // namespace
