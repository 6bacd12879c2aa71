/*
 * Registers itself in the session on Awake, replacing any earlier instance, and on destruction
 * clears the entry only if it is still its own.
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
    GameSession::Current().SlowSystem = this;
}

void SimpleSlowSystem::OnDestroy()
{
    if (GameSession& session = GameSession::Current(); session.SlowSystem == this)
        session.SlowSystem = nullptr;
}

} // namespace game
