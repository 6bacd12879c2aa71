// A component that takes the pointer when a finger goes down on its element (or on an
// element below it in the hierarchy that has no handler of its own). The UiCanvas then
// sends that finger's drags and its lift to the same handler until it is lifted, even
// when it leaves the element; an on-screen stick or a button builds on this. Positions
// are in canvas reference units (y up), so they compare directly with RectTransform::Rect.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine
{

class UiPointerHandler : public Component
{
public:
    // False refuses new presses (they stop at this element and do nothing).
    virtual bool AcceptsPointer() const { return true; }

    virtual void OnPointerDown(glm::vec2 /*position*/) {}
    // Each frame the captured finger moved.
    virtual void OnDrag(glm::vec2 /*position*/) {}
    // The captured finger was lifted.
    virtual void OnPointerUp(glm::vec2 /*position*/) {}
    // The system took the finger away (focus lost); by default the same as a lift.
    virtual void OnPointerCancel(glm::vec2 position) { OnPointerUp(position); }
};

} // namespace engine
