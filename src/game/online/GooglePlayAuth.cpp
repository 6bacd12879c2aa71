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
    // A success is a normal start: only the failure counts as an error.
    engine::Log::Write(success ? engine::LogLevel::INFO : engine::LogLevel::ERROR,
                       std::string("[GooglePlayAuth.Auth] Authenticate to GooglePlay success:") +
                           (success ? "True" : "False"));
    if (!success)
    {
        engine::Log::Error("[GooglePlayAuth.Auth] send signal because google play connection failed");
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
