// The common end of both kinds of sign-in: a cloud sign-in's answer is logged and, on
// success, its kind becomes the one the next start tries first.
#pragma once

#include "game/profile/AuthTypeEnum.h"

namespace platform
{
struct AuthResult;
}

namespace game
{

class GameSession;

class SignInRecorder
{
public:
    // Logs the outcome under operation ("[AnonymouslyAuth.Auth]") naming the request
    // ("anonymous sign-in") at error level when it failed or was cancelled; on success logs
    // the user and saves kind in the local file of session's run. True when the sign-in succeeded.
    static bool Finish(GameSession& session, const platform::AuthResult& result, const char* operation,
                       const char* request, AuthTypeEnum kind);
};

} // namespace game
