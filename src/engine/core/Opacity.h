// An opacity multiplier for an object and everything below it: sprites and UI elements
// draw with the product of every Opacity on their way up to the root. Animation clips
// key it as their "alpha" property.
#pragma once

#include "engine/core/Component.h"

namespace engine
{

class GameObject;

class Opacity : public Component
{
public:
    float Value = 1.0f; // 0 (invisible) to 1 (opaque)

    // The product of every Opacity from this object up to its root.
    static float Effective(const GameObject& object);
};

} // namespace engine
