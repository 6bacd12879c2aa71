/*
 * Checks which stored user a sign-in leads to: an anonymous one belongs to the store's file, one
 * with a server auth code to the account in the code. The store's worker does the job, and the
 * result then waits in the completion queue until DrainCompletions hands it over, so Flush has to
 * come before the drain. CurrentUser changes at the drain and holds the latest successful sign-in.
 */
#include "platform/SqliteCloudAuth.h"

#include "engine/core/Log.h"
#include "platform/support/StoreHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace
{
using platform::AuthResult;
using platform::CloudUser;
using platform::RequestStatus;
using platform::SqliteCloudAuth;
using platform::SqliteStore;
using platform::test::StoreHarness;

// Runs one sign-in to its end and returns what the callback got.
template <typename Request>
AuthResult _signIn(SqliteStore& store, platform::CompletionQueue& completions, Request request)
{
    // Counting catches a callback that comes twice as well as one that never comes. The callback
    // refers to these locals, so it has to run before the function returns.
    int calls = 0;
    AuthResult result;
    request([&](const AuthResult& r) {
        ++calls;
        result = r;
    });
    // Draining before the worker is done could find the queue empty and leave calls at 0.
    store.Flush();
    completions.DrainCompletions();
    EXPECT_EQ(calls, 1);
    return result;
}

std::string _anonymousId(SqliteStore& store, platform::CompletionQueue& completions)
{
    // Each call makes a new backend, so an id that comes back unchanged was read from the store
    // and not remembered by the object.
    SqliteCloudAuth auth(store, completions);
    const AuthResult result = _signIn(
        store, completions, [&](SqliteCloudAuth::AuthCallback done) { auth.SignInAnonymously(done); });
    EXPECT_EQ(result.Status, RequestStatus::SUCCESS) << result.Error;
    return result.User ? result.User->Id : std::string();
}

TEST(SqliteCloudAuth, AnonymousUserIsCreatedOnceAndSignedInAgainOnLaterStarts)
{
    StoreHarness harness;
    const std::string first = _anonymousId(*harness.Store, harness.Completions);
    ASSERT_EQ(first.size(), SqliteCloudAuth::USER_ID_LENGTH);
    // The parameter is unsigned char because std::isalnum is undefined for the negative values a
    // plain char can hold.
    EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](unsigned char c) { return std::isalnum(c); }))
        << first;

    EXPECT_EQ(_anonymousId(*harness.Store, harness.Completions), first); // same run, a new backend
    harness.Store.reset();                                               // the game quits
    // A new store on the same file: the id must have been written to disk to be found here.
    SqliteStore restarted(harness.Folder.Path(), StoreHarness::FILE_NAME);
    EXPECT_EQ(_anonymousId(restarted, harness.Completions), first);
}

TEST(SqliteCloudAuth, AnonymousUsersOfDifferentDevicesDiffer)
{
    StoreHarness phoneA, phoneB;
    EXPECT_NE(_anonymousId(*phoneA.Store, phoneA.Completions),
              _anonymousId(*phoneB.Store, phoneB.Completions));
}

TEST(SqliteCloudAuth, ServerAuthCodeMapsOneAccountToOneUser)
{
    StoreHarness harness;
    SqliteCloudAuth auth(*harness.Store, harness.Completions);
    auto withCode = [&](const std::string& code) {
        return _signIn(*harness.Store, harness.Completions, [&](SqliteCloudAuth::AuthCallback done) {
            auth.SignInWithServerAuthCode(code, done);
        });
    };
    const AuthResult ann = withCode("local:Ann");
    const AuthResult annAgain = withCode("local:Ann");
    const AuthResult bob = withCode("local:Bob");
    ASSERT_TRUE(ann.User && annAgain.User && bob.User);
    EXPECT_EQ(ann.User->Id, annAgain.User->Id);
    EXPECT_EQ(ann.User->DisplayName, "Ann");
    EXPECT_NE(bob.User->Id, ann.User->Id);
    // The anonymous user is separate from Ann even in the same store. This sign-in runs on a
    // backend of its own, so the current user of auth is still Bob afterwards.
    EXPECT_NE(_anonymousId(*harness.Store, harness.Completions), ann.User->Id);

    ASSERT_TRUE(auth.CurrentUser());
    EXPECT_EQ(auth.CurrentUser()->Id, bob.User->Id); // the last sign-in
}

TEST(SqliteCloudAuth, CurrentUserIsNoneUntilASignInSucceeds)
{
    engine::Log::SetEcho(false);
    StoreHarness harness;
    SqliteCloudAuth auth(*harness.Store, harness.Completions);
    EXPECT_FALSE(auth.CurrentUser());

    // An empty code is answered through the callback like any other request, with a failure and an
    // error text.
    const AuthResult empty =
        _signIn(*harness.Store, harness.Completions,
                [&](SqliteCloudAuth::AuthCallback done) { auth.SignInWithServerAuthCode("", done); });
    EXPECT_EQ(empty.Status, RequestStatus::FAILURE);
    EXPECT_FALSE(empty.Error.empty());
    EXPECT_FALSE(auth.CurrentUser());

    // _signIn would drain right after the flush, so the steps are spelled out here to look at the
    // state between the two.
    auth.SignInAnonymously([](const AuthResult&) {});
    harness.Store->Flush();
    EXPECT_FALSE(auth.CurrentUser()); // not before the frame's drain hands the result over
    harness.Completions.DrainCompletions();
    ASSERT_TRUE(auth.CurrentUser());
    EXPECT_EQ(auth.CurrentUser()->DisplayName, "");
    engine::Log::SetEcho(true);
}

} // namespace
