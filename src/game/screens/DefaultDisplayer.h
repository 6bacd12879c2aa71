// The base of every full-screen panel (login, home, lose, win, settings, in-game HUD):
// shows the panel with its entry animation "Play", hides it with its exit animation
// "Hide", and raises SignalIsHidden when the exit has ended (an event at the end of "Hide"
// calls the object's operation "IsHidden"). The base never destroys or deactivates
// anything: whoever made the panel destroys it on the signal.
#pragma once

#include "game/session/SessionComponent.h"

#include "engine/core/Signal.h"

#include <glm/glm.hpp>

namespace engine
{
class Animator;
class RectTransform;
} // namespace engine

namespace game
{

class DefaultDisplayer : public SessionComponent
{
public:
    // The exit animation has ended.
    engine::Signal<DefaultDisplayer> SignalIsHidden;

    engine::Animator* Animator = nullptr;  // plays "Play" and "Hide"; may be absent
    engine::RectTransform* Rect = nullptr; // re-anchored on every Show; may be absent
    glm::vec2 AnchorMax{1.0f, 1.0f};       // applied on Show; the defaults stretch the
    glm::vec2 AnchorMin{0.0f, 0.0f};       // panel over its whole parent
    glm::vec2 AnchorPosition{0.0f, 0.0f};

    // Re-anchors the rectangle, activates the object and plays "Play".
    virtual void Show();
    // Plays "Hide" unless an exit is already running; the object stays active.
    virtual void Hide();
    // The end of the exit animation: clears the hiding mark and raises SignalIsHidden.
    virtual void IsHidden();

    // Read by tests and by the screens that check whether they count as shown.
    bool IsOpen() const { return m_isOpen; }
    bool IsHiding() const { return m_isHidden; }

    // Binds the animation event "IsHidden" to this panel's IsHidden.
    void Awake() override;

protected:
    bool m_isHidden = false; // from the start of the exit animation until its end
    bool m_isOpen = false;   // while the panel counts as shown
};

} // namespace game
