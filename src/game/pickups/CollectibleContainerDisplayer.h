// The HUD row of cargo slots: fills one slot per box picked up and, once the boxes are
// delivered, empties the filled slots from the last to the first, one every 0.25 s. The
// row saturates when every slot is full; the game controller still counts every box.
#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace game
{

class CollectibleCollectedDisplayer;

class CollectibleContainerDisplayer : public engine::Component
{
public:
    // A box was loaded: fills the next slot, first finishing at once an emptying sequence
    // still running. Nothing when every slot is full.
    void Collect();
    // The boxes on board were delivered: starts emptying the filled slots.
    void Drop();
    // Level start: empties every filled slot at once; an emptying sequence still running
    // goes on to its end.
    void Reset();
    // Advances the emptying sequence by the frame time.
    void Update() override;

    // Scene setting: the slots, left to right.
    std::vector<CollectibleCollectedDisplayer*> AllBoxes;

    // Read access for tests: filled slots, and the next slot to empty (-1 when none).
    int NumCollected() const { return m_numCollected; }
    int NumToDrop() const { return m_numToDrop; }

private:
    static constexpr float M_DELAY_S = 0.25f; // seconds between two slots emptying

    int m_numCollected = 0;
    int m_numToDrop = -1;
    float m_animTimer = 0.0f; // seconds counted towards the next slot emptying
};

} // namespace game
