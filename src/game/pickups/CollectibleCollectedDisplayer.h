// One cargo slot of the HUD row: shows a box on board or an empty slot, through its
// animator's "Collect" and "Drop" states.
#pragma once

#include "engine/core/Component.h"

namespace engine
{
class Animator;
}

namespace game
{

class CollectibleCollectedDisplayer : public engine::Component
{
public:
    // The slot fills: plays "Collect".
    void Collect();
    // The slot empties: plays "Drop".
    void Drop();

    engine::Animator* Animator = nullptr; // scene setting: has the states "Collect" and "Drop"
};

} // namespace game
