/*
 * Turns one inside-or-outside flag into the session's zoom switch and, if a slow system is
 * registered, its speed.
 */
#include "game/camera/PullZone.h"

#include "game/camera/SimpleSlowSystem.h"
#include "game/session/GameSession.h"

namespace game
{

void PullZone::SetShipInside(bool inside)
{
    GameSession::Current().ActiveZoom = inside;
    if (SimpleSlowSystem* slow = SimpleSlowSystem::Instance())
        slow->SetSpeed(inside ? SimpleSlowSystem::LOWER_SPEED : SimpleSlowSystem::DEFAULT_SPEED);
}

} // namespace game
