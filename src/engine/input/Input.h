// The input state of one frame: the fingers on the screen with their phases, and the
// keyboard. The app feeds it the platform's events after calling BeginFrame; tests and
// the autopilot inject touches through the same path. Registered as a Scene service.
//
// Touchscreen fingers and the left mouse button map to one touch list. SDL also turns
// every real touch into a mouse event (and, on some systems, mouse clicks into touches);
// those copies are dropped so that one finger is one touch.
//
// Keys and game controllers play as fingers too, so the game sees touches only: Left or
// A (a controller's left shoulder, d-pad left or stick pushed left) holds a finger on the
// left half of the screen, Right or D (right shoulder, d-pad right, stick right) on the
// right half; the side pressed last wins while both are held. Space or Enter (the
// controller's A button) taps once where TapPoint says. Esc, the system's back button and
// the controller's B, Back or Start are the back action (BackPressed). The steering finger
// steers only: it never presses a button of the UI.
//
// On screens the same keys walk a focus between buttons: each press of Left, A, Up,
// Shift+Tab (left shoulder, d-pad left or up) is a step back, Right, D, Down, Tab (right
// shoulder, d-pad right or down) a step forward (FocusStep).
#pragma once

#include "engine/input/Touch.h"

#include <SDL.h>

#include <glm/glm.hpp>

#include <bitset>
#include <functional>
#include <optional>
#include <vector>

namespace engine
{

class Input
{
public:
    // The finger id of the left mouse button.
    static constexpr int MOUSE_FINGER_ID = -1;
    // The finger the steering keys and a controller hold down, and the one their taps use.
    static constexpr int KEY_HOLD_FINGER_ID = -2;
    static constexpr int KEY_TAP_FINGER_ID = -3;

    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Where a key's tap lands, in output pixels (the screen's main button, say); unset,
    // the centre of the screen.
    std::function<glm::vec2()> TapPoint;

    // Starts listening to game controllers: those plugged in now and later are opened as
    // SDL reports them (SDL_CONTROLLERDEVICEADDED), and closed when unplugged. Needs
    // SDL's game controller subsystem, which this starts; false (logged) when it cannot.
    bool OpenControllers();

    // The size of the drawable output in pixels; finger positions (normalised by SDL) are
    // scaled to it, and mouse positions are converted to it on high-DPI windows.
    void SetScreenSize(int width, int height);
    glm::ivec2 ScreenSize() const { return m_screenSize; }

    // Starts a frame: touches that ended or were cancelled are removed, the others become
    // STATIONARY until an event moves them, key edges are cleared. A lift that arrived in
    // the same frame as its press is applied now, so every touch is seen BEGAN for one
    // frame before it ENDS. Call once per frame, before feeding the frame's events.
    void BeginFrame();

    // Takes one platform event: finger down/motion/up, left mouse button and motion while
    // it is held, key down/up (repeats ignored), focus lost (cancels every touch and
    // releases every key). Other events are ignored.
    void HandleEvent(const SDL_Event& event);

    // Puts a touch event in as if the platform had sent it. position: output pixels, y down.
    // BEGAN adds the finger (an id already down is moved instead), MOVED or STATIONARY
    // moves it, ENDED or CANCELLED lifts it; events for fingers not down are ignored.
    void InjectTouch(int fingerId, glm::vec2 position, TouchPhase phase);

    // Cancels every finger down and releases every key, as a lost focus does (a recorded
    // level about to play its own fingers, or done with them).
    void CancelAll() { _cancelAll(); }

    // The touches of this frame, in the order their fingers went down.
    int TouchCount() const { return static_cast<int>(m_touches.size()); }
    const Touch& GetTouch(int index) const;

    // Keys: held now, pressed this frame, released this frame.
    bool GetKey(SDL_Scancode key) const;
    bool GetKeyDown(SDL_Scancode key) const;
    bool GetKeyUp(SDL_Scancode key) const;
    // Esc, the system's back button or a controller's B, Back or Start went down this frame.
    bool BackPressed() const;
    // The focus steps pressed this frame: forward ones count +1, back ones −1.
    int FocusStep() const { return m_focusStep; }
    // A key or controller control that moves the focus or taps was pressed this frame.
    bool KeyNavigated() const { return m_keyNavigated; }

private:
    struct PendingTouch
    {
        int FingerId;
        glm::vec2 Position;
        TouchPhase Phase;
    };
    struct FingerSlot // an SDL finger and the small id it was given
    {
        SDL_TouchID Device;
        SDL_FingerID Finger;
        int FingerId;
    };

    void _apply(const PendingTouch& event);
    Touch* _find(int fingerId);
    std::optional<int> _fingerIdOf(SDL_TouchID device, SDL_FingerID finger, bool allocate);
    glm::vec2 _mousePosition(Uint32 windowId, int x, int y) const;
    // What holds a steering finger: a bit per key or controller control, per side.
    enum Side
    {
        LEFT,
        RIGHT
    };
    void _setKey(SDL_Scancode key, bool down);
    void _setHold(Side side, unsigned source, bool held);
    void _placeHoldFinger();
    void _focusStep(int step, bool down);
    void _tap();
    void _onControllerButton(const SDL_ControllerButtonEvent& event);
    void _onControllerAxis(const SDL_ControllerAxisEvent& event);
    void _cancelAll();

    glm::ivec2 m_screenSize{0, 0};
    std::vector<Touch> m_touches;
    std::vector<PendingTouch> m_pending; // events held back to the next frame, in order
    std::vector<PendingTouch> m_replay;  // reused buffer for BeginFrame
    std::vector<FingerSlot> m_fingers;
    std::bitset<SDL_NUM_SCANCODES> m_keysHeld;
    std::bitset<SDL_NUM_SCANCODES> m_keysDown;
    std::bitset<SDL_NUM_SCANCODES> m_keysUp;
    unsigned m_holds[2] = {0, 0};   // the sources holding each side down
    std::optional<Side> m_heldSide; // where the steering finger is
    Side m_lastPressed = LEFT;      // the side pressed most recently
    bool m_backPressed = false;     // a controller's back this frame
    int m_focusStep = 0;            // focus steps this frame
    bool m_keyNavigated = false;    // a focus or tap key went down this frame
    bool m_controllersOpen = false; // this input started SDL's controller subsystem
    std::vector<SDL_GameController*> m_controllers;
};

} // namespace engine
