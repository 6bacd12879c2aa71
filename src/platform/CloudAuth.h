// The sign-in service that guards the cloud database: anonymous accounts and accounts
// reached through the platform game service. Sign-ins complete asynchronously, on the
// main thread, through the completion queue; a successful one becomes the current user.
#pragma once

#include "platform/RequestStatus.h"

#include <functional>
#include <optional>
#include <string>

namespace platform
{

struct CloudUser
{
    std::string Id;          // stable across starts; names the user's node "users/<Id>"
    std::string DisplayName; // empty for anonymous users
};

// The outcome of one sign-in.
struct AuthResult
{
    RequestStatus Status = RequestStatus::FAILURE;
    std::optional<CloudUser> User; // SUCCESS: the signed-in user
    std::string Error;             // FAILURE: what went wrong
};

class CloudAuth
{
public:
    using AuthCallback = std::function<void(const AuthResult& result)>;

    virtual ~CloudAuth() = default;

    // Signs in this device's anonymous user, created on the first call ever; later
    // calls, also in later runs, sign the same user in. The callback runs exactly once,
    // from a later CompletionQueue::DrainCompletions on the main thread.
    virtual void SignInAnonymously(AuthCallback callback) = 0;
    // Signs in the user of the game-service account that issued serverAuthCode (see
    // GameService::ServerAuthCode), created on first use. Same callback rule.
    virtual void SignInWithServerAuthCode(const std::string& serverAuthCode, AuthCallback callback) = 0;
    // The user of the last successful sign-in, or none before any.
    virtual std::optional<CloudUser> CurrentUser() const = 0;
    // Whether the last sign-in could not reach the sign-in service (it then either failed
    // or signed the last known user of that kind in without the service).
    virtual bool IsOffline() const { return false; }
};

} // namespace platform
