/*
 * Keeps the slow-motion factor reachable through the session while its component lives.
 */
#include "game/camera/SimpleSlowSystem.h"

#include "game/session/GameSession.h"

namespace game
{

SimpleSlowSystem* SimpleSlowSystem::Instance()
{
    return GameSession::Current().SlowSystem;
}

void SimpleSlowSystem::Awake()
{
    Session().SlowSystem = this;
}

void SimpleSlowSystem::OnDestroy()
{
    // Clears the slot only if no other instance has taken it since.
    if (GameSession& session = Session(); session.SlowSystem == this)
        session.SlowSystem = nullptr;
}

} // namespace game
