// One anonymous sign-in attempt to the cloud sign-in service. On success the kind of
// sign-in is remembered in the local file, so that the next start signs in the same way.
// The login screen makes a new object for every attempt.
#pragma once

#include "game/online/LifetimeToken.h"

#include "engine/core/Signal.h"

namespace platform
{
class CloudAuth;
}

namespace game
{

class GameSession;

class AnonymouslyAuth
{
public:
    // The attempt has ended: raised exactly once per Auth(), on the main thread.
    engine::Signal<AnonymouslyAuth, bool> SignalHasAuthSucceed;

    // session (whose local sign-in file records the kind) and auth must outlive this object.
    AnonymouslyAuth(GameSession& session, platform::CloudAuth& auth) : m_session(session), m_auth(auth) {}

    // Starts the sign-in. On success the local file holds ANONYMOUS before the signal is
    // raised; a failure or a cancellation is logged and leaves the file as it was. An
    // answer that arrives after this object is gone is dropped.
    void Auth();

private:
    GameSession& m_session;
    platform::CloudAuth& m_auth;
    LifetimeToken m_lifetime;
};

} // namespace game
