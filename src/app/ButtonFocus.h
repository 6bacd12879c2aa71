// The keys' focus on the screen on top: which of its buttons Space, Enter or a
// controller's A press, moved between the buttons by the focus keys (Input::FocusStep) in
// reading order, and shown by a ring around the button once keys are in use (a finger or
// the mouse hides it again). A new screen on top starts with its main button in focus.
// Play has no focus: the HUD's buttons are the finger's, and the keys steer.
#pragma once

#include <glm/glm.hpp>

namespace engine
{
class GameObject;
class Input;
class RectTransform;
class UiButton;
class UiCanvas;
} // namespace engine

namespace app
{

class ButtonFocus
{
public:
    // Adds the ring to the canvas, hidden.
    explicit ButtonFocus(engine::UiCanvas& canvas);

    // Once a frame after the input has the frame's events: follows the screen on top,
    // takes the focus steps and places the ring.
    void Update(const engine::Input& input);
    // Where a tap key presses, in output pixels: the focused button's middle, the screen's
    // main button's before any focus, or the screen's centre with no button.
    glm::vec2 TapPoint(glm::ivec2 screenSize);

    // The button in focus now; null in play.
    const engine::UiButton* Focused();
    bool RingShown() const;

private:
    static constexpr float M_RING_MARGIN = 24.0f; // reference units around the button

    engine::UiCanvas& m_canvas;
    engine::GameObject* m_ring = nullptr;
    engine::RectTransform* m_ringRect = nullptr;
    int m_focusedId = 0; // the focused button's object, by instance id (0: none yet)
    bool m_keysInUse = false;
};

} // namespace app
