/*
 * Moves its object along its up axis, then tests the new height; the jump is added, so any
 * overshoot past the limit is kept.
 */
#include "game/camera/ScrollBackground.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game
{

void ScrollBackground::Update()
{
    engine::Transform& transform = GetTransform();
    transform.SetPosition(transform.Position() + transform.Up() * (speed * engine::Time::DeltaTime()));
    if (transform.Position().z <= lowerValue)
        transform.SetPosition(transform.Position() + transform.Up() * offset);
}

} // namespace game
