// A pressable UI element. A click is a press that starts on the button and is lifted
// inside its rectangle while the button can be interacted with; SignalClick is raised
// then, during the canvas's pointer dispatch at the start of the frame. While held with
// the finger inside, everything the button's branch draws is tinted by PressedTint; a
// button that is not Interactable is tinted by DisabledTint and takes no presses.
#pragma once

#include "engine/core/Signal.h"
#include "engine/ui/UiPointerHandler.h"

#include <glm/glm.hpp>

namespace engine
{

class UiButton : public UiPointerHandler
{
public:
    bool AcceptsPointer() const override { return Interactable; }
    void OnPointerDown(glm::vec2 position) override;
    void OnDrag(glm::vec2 position) override;
    void OnPointerUp(glm::vec2 position) override;
    void OnPointerCancel(glm::vec2 position) override;
    void OnDisable() override;

    // Held by a finger that is inside the button now.
    bool IsPressed() const { return m_held && m_inside; }
    // The RGBA multiplier for what the button draws this frame.
    glm::vec4 CurrentTint() const;

    Signal<UiButton> SignalClick;
    bool Interactable = true;
    glm::vec4 PressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 DisabledTint{0.63f, 0.63f, 0.63f, 0.8f};

private:
    bool _contains(glm::vec2 position) const;

    bool m_held = false;
    bool m_inside = false;
};

} // namespace engine
