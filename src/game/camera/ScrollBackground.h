// An endless strip: it slides at speed along its own y axis, and once its world z has
// come down to lowerValue it jumps on by offset along the same axis, so that a strip
// tilted into depth seems to scroll for ever.
#pragma once

#include "engine/core/Component.h"

namespace game
{

class ScrollBackground : public engine::Component
{
public:
    void Update() override;

    // Scene settings.
    float speed = -2.0f;       // world units per second along its own y axis
    float lowerValue = -20.0f; // world z at or below which it jumps
    float offset = 40.0f;      // the jump, world units along its own y axis
};

} // namespace game
