// The embedded sign-in service: users kept in the store's SQLite file, one per account
// (this device's anonymous account, or one game-service account), each with a random
// 28-character id made on first sign-in. Works with no network.
#pragma once

#include "platform/CloudAuth.h"
#include "platform/FaultPlan.h"

#include <memory>

namespace platform
{

class CompletionQueue;
class SqliteStore;

class SqliteCloudAuth final : public CloudAuth
{
public:
    // Keeps users in store's file (creating the table when missing) and hands results
    // to completions. Both must outlive every request issued here.
    SqliteCloudAuth(SqliteStore& store, CompletionQueue& completions, const FaultPlan& faults = {});

    void SignInAnonymously(AuthCallback callback) override;
    // There is no game-service server to exchange the code with: the code itself stands
    // for the account, so one code always gives one user. A code of the form
    // "<service>:<player name>" gives the user that player name as display name; a code
    // signed by the local game service gives the same user as its unsigned form.
    void SignInWithServerAuthCode(const std::string& serverAuthCode, AuthCallback callback) override;
    std::optional<CloudUser> CurrentUser() const override { return *m_currentUser; }

    static constexpr std::size_t USER_ID_LENGTH = 28;

private:
    void _signIn(RequestKind kind, std::string account, std::string displayName, AuthCallback callback);

    SqliteStore& m_store;
    CompletionQueue& m_completions;
    FaultPlan m_faults;
    // Main thread only; shared with pending completions so that they never outlive it.
    std::shared_ptr<std::optional<CloudUser>> m_currentUser = std::make_shared<std::optional<CloudUser>>();
};

} // namespace platform
