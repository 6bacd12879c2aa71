/*
 * Looks the Preferences service up on every call and caches nothing, so GhostShip, which asks as
 * it updates, follows a switch made in mid-flight.
 */
#include "game/ghost/GhostPreference.h"

#include "engine/core/Scene.h"
#include "engine/storage/Preferences.h"

namespace game
{

bool GhostPreference::IsOn(const engine::Scene& scene)
{
    const engine::Preferences* preferences = scene.Service<engine::Preferences>();
    return !preferences || preferences->GetInt(KEY, 1) != 0;
}

void GhostPreference::Set(engine::Scene& scene, bool on)
{
    if (engine::Preferences* preferences = scene.Service<engine::Preferences>())
        preferences->SetInt(KEY, on ? 1 : 0);
}

} // namespace game
