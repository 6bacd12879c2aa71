// One sign-in attempt through the platform game service: the local player authenticates
// with the game service, whose server auth code then signs in to the cloud sign-in
// service. On success the kind of sign-in is remembered in the local file. The login
// screen makes a new object for every attempt.
#pragma once

#include "game/online/LifetimeToken.h"

#include "engine/core/Signal.h"

namespace platform
{
class CloudAuth;
class GameService;
} // namespace platform

namespace game
{

class GameSession;

class GooglePlayAuth
{
public:
    // The attempt has ended: raised exactly once per Auth(), on the main thread.
    engine::Signal<GooglePlayAuth, bool> SignalHasAuthSucceed;

    // session (whose local sign-in file records the kind) and both services must outlive
    // this object.
    GooglePlayAuth(GameSession& session, platform::GameService& gameService, platform::CloudAuth& auth)
        : m_session(session), m_gameService(gameService), m_auth(auth)
    {}

    // Sets the game service up to issue a server auth code, authenticates the local
    // player, then signs in to the cloud with the code. On success the local file holds
    // GOOGLE_PLAY before the signal is raised; every failure or cancellation is logged and
    // leaves the file as it was. An answer that arrives after this object is gone is dropped.
    void Auth();

private:
    void _onAuthenticated(bool success);

    GameSession& m_session;
    platform::GameService& m_gameService;
    platform::CloudAuth& m_auth;
    LifetimeToken m_lifetime;
};

} // namespace game
