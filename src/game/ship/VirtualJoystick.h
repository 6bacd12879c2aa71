// An on-screen pad: while a finger presses or drags on it, InputDirection gives the
// direction from the pad towards the finger inside the unit disc, and the knob follows.
// Sits on the pad's UI object; the knob is the pad's first child.
#pragma once

#include "engine/ui/UiPointerHandler.h"

#include <glm/glm.hpp>

namespace engine
{
class UiImage;
}

namespace game
{

class VirtualJoystick : public engine::UiPointerHandler
{
public:
    // The direction the pad is pushed, length at most 1; (0, 0) while it is not touched.
    glm::vec2 InputDirection() const { return m_inputDirection; }

    engine::UiImage* backgroundImg = nullptr; // the pad; found on this object at creation
    engine::UiImage* joystickImg = nullptr;   // the knob; found on the first child at creation

    void Awake() override;
    // A press is handled as a drag.
    void OnPointerDown(glm::vec2 position) override;
    // position: canvas reference units, y up.
    void OnDrag(glm::vec2 position) override;
    // Lifting recentres the knob and the direction.
    void OnPointerUp(glm::vec2 position) override;

private:
    static constexpr float M_KNOB_TRAVEL = 3.0f; // the knob moves by direction x pad size / this

    void _placeKnob(glm::vec2 anchoredPosition);

    glm::vec2 m_inputDirection{0.0f};
};

} // namespace game
