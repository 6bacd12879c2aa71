/*
 * Turns the answer of a cloud sign-in into log lines and a yes-or-no result, storing the kind of
 * sign-in only on success.
 */
#include "game/online/SignInRecorder.h"

#include "game/profile/PlayerAuth.h"

#include "engine/core/Log.h"
#include "platform/CloudAuth.h"

#include <cassert>
#include <string>

namespace game
{

bool SignInRecorder::Finish(GameSession& session, const platform::AuthResult& result, const char* operation,
                            const char* request, AuthTypeEnum kind)
{
    const std::string prefix = std::string(operation) + " ";
    // Cancellation and failure return from inside the switch, before the profile is touched, so a
    // kind remembered from an earlier sign-in survives them.
    switch (result.Status)
    {
    case platform::RequestStatus::CANCELLED:
        engine::Log::Error(prefix + "The " + request + " request was cancelled");
        return false;
    case platform::RequestStatus::FAILURE:
        engine::Log::Error(prefix + "The " + request + " request failed: " + result.Error);
        return false;
    case platform::RequestStatus::SUCCESS:
        break;
    }
    // SUCCESS is the one status that needs a user: the log line reads its name and id through this
    // pointer.
    assert(result.User && "a successful sign-in carries its user");
    engine::Log::Info(prefix + "User signed in successfully: " + result.User->DisplayName + " (" +
                      result.User->Id + ")");
    // Saved before anyone hears of the success, so a later crash still remembers the kind.
    PlayerAuth::Of(session).AuthType = kind;
    PlayerAuth::Save(session);
    return true;
}

} // namespace game
