/*
 * Starts an anonymous sign-in and passes on the outcome that SignInRecorder::Finish returns.
 */
#include "game/online/AnonymouslyAuth.h"

#include "game/online/SignInRecorder.h"

#include "platform/CloudAuth.h"

namespace game
{

void AnonymouslyAuth::Auth()
{
    m_auth.SignInAnonymously([this, alive = m_lifetime.Watch()](const platform::AuthResult& result) {
        // The watch is tested before any member is touched, since the answer may outlive this
        // object.
        if (!alive.expired())
            SignalHasAuthSucceed.Raise(SignInRecorder::Finish(m_session, result, "[AnonymouslyAuth.Auth]",
                                                              "anonymous sign-in", AuthTypeEnum::ANONYMOUS));
    });
}

} // namespace game
