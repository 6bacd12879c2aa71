#include "game/online/GooglePlayAuth.h"

#include "game/online/SignInRecorder.h"

#include "engine/core/Log.h"
#include "platform/CloudAuth.h"
#include "platform/GameService.h"

namespace game
{

void GooglePlayAuth::Auth()
{
    platform::GameServiceConfig config;
    // Set before Initialise, because _onAuthenticated later reads the server auth code that this
    // asks for.
    config.RequestServerAuthCode = true;
    config.ForceRefresh = false;
    m_gameService.Initialise(config);
    m_gameService.Authenticate([this, alive = m_lifetime.Watch()](bool success) {
        if (!alive.expired())
            _onAuthenticated(success);
    });
}

void GooglePlayAuth::_onAuthenticated(bool success)
{
    // A device without a game-service account is a normal start (the desktop has none
    // unless one is given): whoever listens decides whether the failure is an error.
    engine::Log::Info(std::string("[GooglePlayAuth.Auth] Authenticate to GooglePlay success:") +
                      (success ? "True" : "False"));
    if (!success)
    {
        SignalHasAuthSucceed.Raise(false);
        return;
    }
    m_auth.SignInWithServerAuthCode(m_gameService.ServerAuthCode(), [this, alive = m_lifetime.Watch()](
                                                                        const platform::AuthResult& result) {
        if (!alive.expired())
            SignalHasAuthSucceed.Raise(SignInRecorder::Finish(
                m_session, result, "[GooglePlayAuth.Auth]", "credential sign-in", AuthTypeEnum::GOOGLE_PLAY));
    });
}

} // namespace game
