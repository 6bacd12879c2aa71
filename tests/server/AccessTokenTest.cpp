/*
 * Issues access tokens at a fixed clock value and checks what Verify makes of them. The current
 * time is passed in as a plain number, so expiry is tested without waiting. Verify answers with a
 * TokenCheck and writes the user's id through its last argument.
 */
#include "server/AccessToken.h"

#include <gtest/gtest.h>

namespace
{
using cloud::AccessToken;
using cloud::TokenCheck;

constexpr const char* KEY = "token-key-0123456789abcdef0123456789abcdef";
constexpr std::int64_t NOW = 1'800'000'000;

TEST(AccessToken, NamesItsUserUntilItExpires)
{
    const AccessToken tokens(KEY, 900);
    const std::string token = tokens.Issue("u1", NOW);
    std::string user;
    // The lifetime of 900 seconds has an exclusive end: at second 899 the token is still valid, at
    // second 900 it has expired.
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
    // Swaps one character inside the claims, choosing B where an A already stands, so the text
    // surely differs from what was signed.
    tampered[firstDot + 5] = tampered[firstDot + 5] == 'A' ? 'B' : 'A';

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

} // namespace
