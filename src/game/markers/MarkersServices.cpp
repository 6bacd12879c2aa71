#include "game/markers/MarkersServices.h"

namespace game
{

void MarkersServices::Init(LevelGenerator* levelGenerator)
{
    m_levelGenerator = levelGenerator;
}

// No marker exists yet, so there is nothing to place, hand out, attach, detach or destroy.
void MarkersServices::ForceUpdate() {}
void MarkersServices::ForceLateUpdate() {}
void MarkersServices::UpdateMarker(bool, engine::Transform*, engine::Transform*, LevelObjectTypeEnum) {}
void MarkersServices::UpdateTourControlMarker(bool, engine::Transform*, engine::Transform*) {}
void MarkersServices::DeactiveMarker(Collectible*) {}
void MarkersServices::Clear() {}

} // namespace game
