/*
 * Signs players in over the HTTP API of a running cloud service and checks which credentials it
 * accepts. A sign-in, by device secret or by game-service code, yields a session: its access token
 * reads the user's node, and its refresh token is traded for the next session. Tests that sign in
 * draw a new secret or player name, so that none depends on what another stored. Refused
 * credentials are expected to answer 401, malformed sign-up bodies 400.
 */
#include "server/AccessToken.h"
#include "server/Crypto.h"
#include "support/CloudCalls.h"
#include "support/SharedCloud.h"
#include "support/TestProvider.h"

#include <chrono>
#include <thread>

namespace
{
using namespace cloudtest;
using Json = nlohmann::json;

// Real time in whole seconds, the unit of the token claims. The service runs on its own clock, so
// a fixed moment would not do here.
std::int64_t _now()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

using Accounts = SharedCloudTest;

TEST_F(Accounts, TheSameDeviceSecretSignsTheSameUserInAgain)
{
    const std::string secret = NewDeviceSecret();
    const Session first = SignUp(Client(), secret);
    const Session again = SignUp(Client(), secret);
    const Session other = SignUp(Client(), NewDeviceSecret());
    ASSERT_FALSE(first.UserId.empty());
    EXPECT_EQ(first.DisplayName, "");
    EXPECT_EQ(again.UserId, first.UserId);
    // The same account but a separate session: signing in again does not hand out the earlier
    // refresh token.
    EXPECT_NE(again.RefreshToken, first.RefreshToken);
    EXPECT_NE(other.UserId, first.UserId);
    EXPECT_EQ(Read(Client(), again.AccessToken, "users/" + again.UserId).Status, 200);
}

TEST_F(Accounts, AnonymousSignUpNeedsALongHexSecret)
{
    // In order: hex but too short, long enough but not hex, a number instead of text, a good
    // secret under the wrong name, and an array where an object is due.
    for (const Json& body :
         {Json{{"deviceSecret", "abc123"}}, Json{{"deviceSecret", std::string(40, 'z')}},
          Json{{"deviceSecret", 12345}}, Json{{"secret", NewDeviceSecret()}}, Json::array()})
        EXPECT_EQ(Post(Client(), "/v1/auth/anonymous", body).Status, 400) << body.dump();
}

TEST_F(Accounts, AGameServiceCodeSignsInItsPlayerOnceAndOnlyWhenTheProviderSignedIt)
{
    // The suffix makes the player new to the service, so the user id compared below was created by
    // this test.
    const std::string player = "Pilot" + NewDeviceSecret().substr(0, 8);
    const std::string code = HonestProvider().Sign(TestProvider::Claims(player, _now()));
    const Answer first = Post(Client(), "/v1/auth/game-service", {{"code", code}});
    ASSERT_EQ(first.Status, 200) << first.Body.dump();
    EXPECT_EQ(first.Body["displayName"], player);
    // The same code again, by the player or by whoever saw it: refused.
    EXPECT_EQ(Post(Client(), "/v1/auth/game-service", {{"code", code}}).Status, 401);
    // Only the code is used up, not the player: a newly signed one for the same name leads to the
    // same user id.
    const Answer again = Post(Client(), "/v1/auth/game-service",
                              {{"code", HonestProvider().Sign(TestProvider::Claims(player, _now()))}});
    EXPECT_EQ(again.Body["userId"], first.Body["userId"]);

    // Signs the same claims as the honest provider but with a different key, so only the signature
    // can give it away.
    const TestProvider forger;
    Json expired = TestProvider::Claims(player, _now() - 400);
    Json longLived = TestProvider::Claims(player, _now());
    longLived["exp"] = std::int64_t{1} << 62;
    Json otherAudience = TestProvider::Claims(player, _now());
    otherAudience["aud"] = "another-game";
    // The HMAC entry uses the provider's public key as the shared secret. It would pass a check
    // that let the token's own header choose the algorithm, since anyone may hold that key. The
    // last entry is plain text with no signature at all.
    const std::string refused[] = {
        forger.Sign(TestProvider::Claims(player, _now())),
        TestProvider::SignHmac(TestProvider::Claims(player, _now()), HonestProvider().PublicPem()),
        HonestProvider().Sign(expired),
        HonestProvider().Sign(longLived),
        HonestProvider().Sign(otherAudience),
        "local:" + player,
    };
    for (const std::string& forged : refused)
        EXPECT_EQ(Post(Client(), "/v1/auth/game-service", {{"code", forged}}).Status, 401) << forged;
}

TEST_F(Accounts, ARefreshTokenBuysOneNewSessionAndItsReplayRevokesEveryTokenRotatedFromIt)
{
    // The tokens form one chain, signedIn to refreshed to again, while otherDevice starts a second
    // chain for the same user.
    const std::string secret = NewDeviceSecret();
    const Session signedIn = SignUp(Client(), secret);
    const Session otherDevice = SignUp(Client(), secret); // a sign-in of its own: another family
    const Session refreshed =
        ToSession(Post(Client(), "/v1/auth/refresh", {{"refreshToken", signedIn.RefreshToken}}));
    ASSERT_EQ(refreshed.UserId, signedIn.UserId);
    EXPECT_EQ(Read(Client(), refreshed.AccessToken, "users/" + refreshed.UserId).Status, 200);
    const Session again = ToSession(Post(Client(), "/v1/auth/refresh", {{"refreshToken", refreshed.RefreshToken}}));
    ASSERT_EQ(again.UserId, signedIn.UserId);
    EXPECT_EQ(Post(Client(), "/v1/auth/refresh", {{"refreshToken", std::string(64, '0')}}).Status, 401);

    // The first token replayed (stolen, or sent twice): refused, and the newest token
    // rotated from it is dead too, whoever holds it.
    EXPECT_EQ(Post(Client(), "/v1/auth/refresh", {{"refreshToken", signedIn.RefreshToken}}).Status, 401);
    // The order matters: this token was never used and is dead only because the replay above came
    // first. Sent before the replay, it would have bought another session.
    EXPECT_EQ(Post(Client(), "/v1/auth/refresh", {{"refreshToken", again.RefreshToken}}).Status, 401);
    // Revocation stops at the chain that was replayed, so the user's other sign-in carries on.
    EXPECT_EQ(ToSession(Post(Client(), "/v1/auth/refresh", {{"refreshToken", otherDevice.RefreshToken}})).UserId,
              signedIn.UserId);
}

TEST_F(Accounts, AnExpiredRefreshTokenIsRefusedThoughItsUserAndRowAreThere)
{
    // A second service on the same cluster, because the refresh life is set at start and two
    // seconds would upset tests that use the shared one.
    CloudProcess service(Cluster(), {.More = {{"RefreshTokenSeconds", 2}}});
    ASSERT_TRUE(service.Start()) << service.Error();
    auto client = service.Client();
    const std::string secret = NewDeviceSecret();
    const Session stale = SignUp(*client, secret);
    std::this_thread::sleep_for(std::chrono::milliseconds(3000)); // past its two seconds
    EXPECT_EQ(Post(*client, "/v1/auth/refresh", {{"refreshToken", stale.RefreshToken}}).Status, 401);
    // The same user's fresh token still refreshes: the refusal was its age alone.
    const Session fresh = SignUp(*client, secret);
    ASSERT_EQ(fresh.UserId, stale.UserId);
    EXPECT_EQ(Post(*client, "/v1/auth/refresh", {{"refreshToken", fresh.RefreshToken}}).Status, 200);
}

TEST_F(Accounts, AUserKeepsItsTenNewestSessions)
{
    const std::string secret = NewDeviceSecret();
    std::vector<Session> sessions;
    // Eleven sign-ins are one more than the limit of ten, so index 0 is pushed out and indexes 1
    // to 10 stay.
    for (int start = 0; start < 11; ++start)
        sessions.push_back(SignUp(Client(), secret));
    EXPECT_EQ(Post(Client(), "/v1/auth/refresh", {{"refreshToken", sessions[0].RefreshToken}}).Status, 401);
    // Each token is used once, so none counts as a replay. All ten succeeding also shows that a
    // refresh does not push another kept session out.
    for (std::size_t kept = 1; kept < sessions.size(); ++kept)
        EXPECT_EQ(Post(Client(), "/v1/auth/refresh", {{"refreshToken", sessions[kept].RefreshToken}}).Status,
                  200)
            << kept;
}

TEST_F(Accounts, AnExpiredAccessTokenAsksForARefreshAndAForgedOneIsRefused)
{
    const Session player = SignUp(Client(), NewDeviceSecret());
    const std::string node = "users/" + player.UserId;
    // Signed with the service's own key, so only its age is wrong: issued 120 seconds ago for 60,
    // it ran out a minute ago.
    const std::string expired =
        cloud::AccessToken(CloudProcess::TOKEN_KEY, 60).Issue(player.UserId, _now() - 120);
    const Answer late = Read(Client(), expired, node);
    EXPECT_EQ(late.Status, 401);
    EXPECT_EQ(late.Body["error"], "token_expired");

    const std::string forged =
        cloud::AccessToken("an-attackers-key-0123456789abcdef0123", 60).Issue(player.UserId, _now());
    for (const std::string& token : {forged, std::string("garbage")})
    {
        const Answer refused = Read(Client(), token, node);
        EXPECT_EQ(refused.Status, 401);
        // The status is 401 in both cases, so the error text is what tells a client whether a
        // refresh is worth trying.
        EXPECT_NE(refused.Body["error"], "token_expired");
    }
    // No token is sent at all.
    EXPECT_EQ(ToAnswer(Client().Get("/v1/nodes/" + node)).Status, 401);
}

} // namespace
