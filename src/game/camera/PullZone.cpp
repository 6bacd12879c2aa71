/*
 * Passes a pull zone crossing on to the session as its zoom flag and, if it has a slow system, its
 * speed factor.
 */
#include "game/camera/PullZone.h"

#include "game/camera/SimpleSlowSystem.h"
#include "game/session/GameSession.h"

namespace game
{

void PullZone::SetShipInside(GameSession& session, bool inside)
{
    session.ActiveZoom = inside;
    if (SimpleSlowSystem* slow = session.SlowSystem)
        slow->SetSpeed(inside ? SimpleSlowSystem::LOWER_SPEED : SimpleSlowSystem::DEFAULT_SPEED);
}

} // namespace game
