// The input state of one frame: the fingers on the screen with their phases, and the
// keyboard. The app feeds it the platform's events after calling BeginFrame; tests and
// the autopilot inject touches through the same path. Registered as a Scene service.
//
// Touchscreen fingers and the left mouse button map to one touch list. SDL also turns
// every real touch into a mouse event (and, on some systems, mouse clicks into touches);
// those copies are dropped so that one finger is one touch.
#pragma once

#include "engine/input/Touch.h"

#include <SDL.h>

#include <glm/glm.hpp>

#include <bitset>
#include <optional>
#include <vector>

namespace engine
{

class Input
{
public:
    // The finger id of the left mouse button.
    static constexpr int MOUSE_FINGER_ID = -1;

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

    // The touches of this frame, in the order their fingers went down.
    int TouchCount() const { return static_cast<int>(m_touches.size()); }
    const Touch& GetTouch(int index) const;

    // Keys: held now, pressed this frame, released this frame.
    bool GetKey(SDL_Scancode key) const;
    bool GetKeyDown(SDL_Scancode key) const;
    bool GetKeyUp(SDL_Scancode key) const;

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
    void _setKey(SDL_Scancode key, bool down);
    void _cancelAll();

    glm::ivec2 m_screenSize{0, 0};
    std::vector<Touch> m_touches;
    std::vector<PendingTouch> m_pending; // events held back to the next frame, in order
    std::vector<PendingTouch> m_replay;  // reused buffer for BeginFrame
    std::vector<FingerSlot> m_fingers;
    std::bitset<SDL_NUM_SCANCODES> m_keysHeld;
    std::bitset<SDL_NUM_SCANCODES> m_keysDown;
    std::bitset<SDL_NUM_SCANCODES> m_keysUp;
};

} // namespace engine
