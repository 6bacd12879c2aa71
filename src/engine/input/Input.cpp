#include "engine/input/Input.h"

#include <algorithm>
#include <cassert>
#include <optional>

namespace engine
{

namespace
{

bool _isLifted(TouchPhase phase) { return phase == TouchPhase::ENDED || phase == TouchPhase::CANCELLED; }

} // namespace

void Input::SetScreenSize(int width, int height) { m_screenSize = {std::max(width, 0), std::max(height, 0)}; }

void Input::BeginFrame()
{
    std::erase_if(m_touches, [](const Touch& touch) { return _isLifted(touch.Phase); });
    for (Touch& touch : m_touches)
        touch.Phase = TouchPhase::STATIONARY;
    m_keysDown.reset();
    m_keysUp.reset();

    // Held-back events go in first, in the order they came; some may be held back again.
    m_replay.swap(m_pending);
    m_pending.clear();
    for (const PendingTouch& event : m_replay)
        _apply(event);
    m_replay.clear();
}

void Input::HandleEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const SDL_TouchFingerEvent& finger = event.tfinger;
        if (finger.touchId == SDL_MOUSE_TOUCHID) // a mouse click SDL copied as a touch
            return;
        const std::optional<int> slot =
            _fingerIdOf(finger.touchId, finger.fingerId, event.type == SDL_FINGERDOWN);
        if (!slot)
            return; // motion or lift of a finger we never saw go down
        const int id = *slot;
        const glm::vec2 position{finger.x * static_cast<float>(m_screenSize.x),
                                 finger.y * static_cast<float>(m_screenSize.y)};
        const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::BEGAN
                                 : event.type == SDL_FINGERUP ? TouchPhase::ENDED
                                                              : TouchPhase::MOVED;
        if (event.type == SDL_FINGERUP)
            std::erase_if(m_fingers, [&](const FingerSlot& slot) { return slot.FingerId == id; });
        InjectTouch(id, position, phase);
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touchscreens also send every touch as a mouse event: the finger events carry it.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            return;
        InjectTouch(MOUSE_FINGER_ID, _mousePosition(event.button.windowID, event.button.x, event.button.y),
                    event.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::BEGAN : TouchPhase::ENDED);
        return;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || !(event.motion.state & SDL_BUTTON_LMASK))
            return;
        InjectTouch(MOUSE_FINGER_ID, _mousePosition(event.motion.windowID, event.motion.x, event.motion.y),
                    TouchPhase::MOVED);
        return;
    case SDL_KEYDOWN:
        if (!event.key.repeat)
            _setKey(event.key.keysym.scancode, true);
        return;
    case SDL_KEYUP:
        _setKey(event.key.keysym.scancode, false);
        return;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            _cancelAll();
        return;
    default:
        return;
    }
}

void Input::InjectTouch(int fingerId, glm::vec2 position, TouchPhase phase)
{
    _apply({fingerId, position, phase});
}

const Touch& Input::GetTouch(int index) const
{
    assert(index >= 0 && index < TouchCount() && "Input::GetTouch index out of range");
    return m_touches[static_cast<std::size_t>(index)];
}

bool Input::GetKey(SDL_Scancode key) const { return key >= 0 && key < SDL_NUM_SCANCODES && m_keysHeld[key]; }

bool Input::GetKeyDown(SDL_Scancode key) const
{
    return key >= 0 && key < SDL_NUM_SCANCODES && m_keysDown[key];
}

bool Input::GetKeyUp(SDL_Scancode key) const { return key >= 0 && key < SDL_NUM_SCANCODES && m_keysUp[key]; }

void Input::_apply(const PendingTouch& event)
{
    // Once one event of a finger waits for the next frame, its later events wait behind it.
    for (const PendingTouch& pending : m_pending)
        if (pending.FingerId == event.FingerId)
        {
            m_pending.push_back(event);
            return;
        }

    Touch* touch = _find(event.FingerId);
    switch (event.Phase)
    {
    case TouchPhase::BEGAN:
        if (!touch)
            m_touches.push_back({event.FingerId, event.Position, TouchPhase::BEGAN});
        else if (_isLifted(touch->Phase))
            m_pending.push_back(event); // pressed again in the frame it was lifted
        else if (touch->Position != event.Position)
        {
            // A second press of a finger already down (its lift was lost): a move.
            touch->Position = event.Position;
            if (touch->Phase != TouchPhase::BEGAN)
                touch->Phase = TouchPhase::MOVED;
        }
        return;
    case TouchPhase::MOVED:
    case TouchPhase::STATIONARY:
        if (!touch || _isLifted(touch->Phase) || touch->Position == event.Position)
            return;
        touch->Position = event.Position;
        if (touch->Phase != TouchPhase::BEGAN)
            touch->Phase = TouchPhase::MOVED;
        return;
    case TouchPhase::ENDED:
    case TouchPhase::CANCELLED:
        if (!touch || _isLifted(touch->Phase))
            return;
        if (touch->Phase == TouchPhase::BEGAN)
        {
            m_pending.push_back(event); // a tap within one frame: BEGAN now, ENDED next frame
            return;
        }
        touch->Position = event.Position;
        touch->Phase = event.Phase;
        return;
    }
}

Touch* Input::_find(int fingerId)
{
    for (Touch& touch : m_touches)
        if (touch.FingerId == fingerId)
            return &touch;
    return nullptr;
}

std::optional<int> Input::_fingerIdOf(SDL_TouchID device, SDL_FingerID finger, bool allocate)
{
    for (const FingerSlot& slot : m_fingers)
        if (slot.Device == device && slot.Finger == finger)
            return slot.FingerId;
    if (!allocate)
        return std::nullopt;
    // SDL's finger ids can be large and arbitrary; the game gets the smallest free one.
    int id = 0;
    const auto taken = [&](int candidate) {
        return std::any_of(m_fingers.begin(), m_fingers.end(),
                           [&](const FingerSlot& slot) { return slot.FingerId == candidate; }) ||
               std::any_of(m_touches.begin(), m_touches.end(),
                           [&](const Touch& touch) { return touch.FingerId == candidate; });
    };
    while (taken(id))
        ++id;
    m_fingers.push_back({device, finger, id});
    return id;
}

glm::vec2 Input::_mousePosition(Uint32 windowId, int x, int y) const
{
    // Mouse positions come in window points; on a high-DPI window the output has more pixels.
    glm::vec2 scale{1.0f, 1.0f};
    if (SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr)
    {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0 && m_screenSize.x > 0 && m_screenSize.y > 0)
            scale = glm::vec2(m_screenSize) / glm::vec2(w, h);
    }
    return glm::vec2(static_cast<float>(x), static_cast<float>(y)) * scale;
}

void Input::_setKey(SDL_Scancode key, bool down)
{
    if (key < 0 || key >= SDL_NUM_SCANCODES || m_keysHeld[key] == down)
        return;
    m_keysHeld[key] = down;
    (down ? m_keysDown : m_keysUp)[key] = true;
}

void Input::_cancelAll()
{
    for (Touch& touch : m_touches)
        if (!_isLifted(touch.Phase))
            InjectTouch(touch.FingerId, touch.Position, TouchPhase::CANCELLED);
    m_fingers.clear();
    for (int key = 0; key < SDL_NUM_SCANCODES; ++key)
        if (m_keysHeld[key])
            _setKey(static_cast<SDL_Scancode>(key), false);
}

} // namespace engine
