/*
 * Turns SDL events into one list of touches plus key state, so that keys and controllers can steer
 * through the same path as fingers and the mouse. Held keys, shoulders, d-pad and stick share one
 * synthetic finger, and confirm presses tap with another. Touches go through InjectTouch to
 * _apply, which shows at most a press or a lift of a finger per frame and holds the rest back in
 * m_pending. BeginFrame must run before a frame's events are handled: it drops lifted touches,
 * clears the per-frame flags and replays what was held back.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cassert>
#include <optional>

namespace engine
{

namespace
{

// A lifted touch stays in the list for the rest of its frame so that readers can see the lift;
// BeginFrame then removes it.
bool _isLifted(TouchPhase phase)
{
    return phase == TouchPhase::ENDED || phase == TouchPhase::CANCELLED;
}

// What can hold a steering finger down, one bit each.
constexpr unsigned M_ARROW_KEY = 1u << 0;
constexpr unsigned M_LETTER_KEY = 1u << 1;
constexpr unsigned M_SHOULDER = 1u << 2;
constexpr unsigned M_DPAD = 1u << 3;
constexpr unsigned M_STICK = 1u << 4;

// A stick pushed past this holds its side; back inside the smaller one it lets go, so that
// a stick resting near the edge does not flicker.
constexpr Sint16 M_STICK_PRESS = 16000;
// A push to 17000 holds the side, 12000 keeps it and 7000 lets go.
constexpr Sint16 M_STICK_RELEASE = 8000;

} // namespace

Input::Input() = default;

Input::~Input()
{
    for (SDL_GameController* controller : m_controllers)
        SDL_GameControllerClose(controller);
    if (m_controllersOpen)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Input::OpenControllers()
{
    if (m_controllersOpen)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    {
        Log::Warning(std::string("Input: no game controllers: ") + SDL_GetError());
        return false;
    }
    m_controllersOpen = true; // SDL now reports every controller plugged in as added
    return true;
}

void Input::SetScreenSize(int width, int height)
{
    m_screenSize = {std::max(width, 0), std::max(height, 0)};
}

void Input::BeginFrame()
{
    // Lifted touches must go before the phases are reset, or they would come back as STATIONARY,
    // and before the replay, so that a held-back BEGAN finds its finger gone.
    std::erase_if(m_touches, [](const Touch& touch) { return _isLifted(touch.Phase); });
    for (Touch& touch : m_touches)
        touch.Phase = TouchPhase::STATIONARY;
    m_keysDown.reset();
    m_keysUp.reset();
    m_backPressed = false;
    m_focusStep = 0;
    m_keyNavigated = false;

    // Held-back events go in first, in the order they came; some may be held back again.
    m_replay.swap(m_pending);
    // _apply holds an event back when its finger is already in m_pending, so the list must be
    // empty before the replay. Looping over m_replay lets _apply add to m_pending meanwhile.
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
        // The SDL finger is forgotten at its lift, but its touch still occupies the id until
        // BeginFrame removes it, so a new finger in this frame gets another.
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
    case SDL_KEYUP: {
        const bool down = event.type == SDL_KEYDOWN;
        // Auto-repeat is dropped, as each repeat would add a focus step or a tap.
        if (down && event.key.repeat)
            return;
        const SDL_Scancode key = event.key.keysym.scancode;
        _setKey(key, down);
        switch (key)
        {
        case SDL_SCANCODE_LEFT:
        case SDL_SCANCODE_RIGHT:
            _setHold(key == SDL_SCANCODE_LEFT ? LEFT : RIGHT, M_ARROW_KEY, down);
            _focusStep(key == SDL_SCANCODE_LEFT ? -1 : 1, down);
            return;
        case SDL_SCANCODE_A:
        case SDL_SCANCODE_D:
            _setHold(key == SDL_SCANCODE_A ? LEFT : RIGHT, M_LETTER_KEY, down);
            _focusStep(key == SDL_SCANCODE_A ? -1 : 1, down);
            return;
        case SDL_SCANCODE_UP:
        case SDL_SCANCODE_DOWN:
            _focusStep(key == SDL_SCANCODE_UP ? -1 : 1, down);
            return;
        case SDL_SCANCODE_TAB:
            _focusStep(event.key.keysym.mod & KMOD_SHIFT ? -1 : 1, down);
            return;
        case SDL_SCANCODE_SPACE:
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            if (down && !(event.key.keysym.mod & KMOD_ALT)) // Alt+Enter is the window's
                _tap();
            return;
        default:
            return;
        }
    }
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which))
            m_controllers.push_back(controller);
        else
            Log::Warning(std::string("Input: cannot open a game controller: ") + SDL_GetError());
        return;
    case SDL_CONTROLLERDEVICEREMOVED:
        std::erase_if(m_controllers, [&](SDL_GameController* controller) {
            // Removal events carry the joystick's instance id, not the device index that the added
            // event carries, so the match goes through the joystick.
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) != event.cdevice.which)
                return false;
            SDL_GameControllerClose(controller);
            return true;
        });
        // Whatever it held lets go, as a finger taken off.
        _setHold(LEFT, M_SHOULDER | M_DPAD | M_STICK, false);
        _setHold(RIGHT, M_SHOULDER | M_DPAD | M_STICK, false);
        return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        _onControllerButton(event.cbutton);
        return;
    case SDL_CONTROLLERAXISMOTION:
        _onControllerAxis(event.caxis);
        return;
    case SDL_WINDOWEVENT:
        // Lifts made while another window has the focus may not arrive, so nothing may stay held.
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

bool Input::GetKey(SDL_Scancode key) const
{
    return key >= 0 && key < SDL_NUM_SCANCODES && m_keysHeld[key];
}

bool Input::GetKeyDown(SDL_Scancode key) const
{
    return key >= 0 && key < SDL_NUM_SCANCODES && m_keysDown[key];
}

bool Input::GetKeyUp(SDL_Scancode key) const
{
    return key >= 0 && key < SDL_NUM_SCANCODES && m_keysUp[key];
}

bool Input::BackPressed() const
{
    return m_backPressed || m_keysDown[SDL_SCANCODE_ESCAPE] || m_keysDown[SDL_SCANCODE_AC_BACK];
}

void Input::_apply(const PendingTouch& event)
{
    // Once one event of a finger waits for the next frame, its later events wait behind it.
    for (const PendingTouch& pending : m_pending)
        if (pending.FingerId == event.FingerId)
        {
            // Applying it now would overtake the waiting one. Two taps in one frame leave ENDED,
            // BEGAN, ENDED waiting: the next frame applies the first ENDED, and BEGAN waits once
            // more with the last ENDED behind it.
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
            // BEGAN is kept, or a reader would miss the press; the new position still shows.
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
        // A lift of an unknown or already lifted finger does nothing, so the first lift applied in
        // a frame decides between ENDED and CANCELLED.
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
    // A press of a finger already known, whose lift was lost, gets its old id back, and _apply
    // makes it a move.
    for (const FingerSlot& slot : m_fingers)
        if (slot.Device == device && slot.Finger == finger)
            return slot.FingerId;
    if (!allocate)
        return std::nullopt;
    // SDL's finger ids can be large and arbitrary; the game gets the smallest free one.
    int id = 0;
    // Touches are checked as well as fingers: a finger lifted this frame has left m_fingers while
    // its touch 0 is still listed, so the next one gets 1.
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
        // Without a window, or with a zero size, the scale stays 1. An 800 x 600 window with 1600
        // x 1200 output doubles it: (100, 50) becomes (200, 100).
        if (w > 0 && h > 0 && m_screenSize.x > 0 && m_screenSize.y > 0)
            scale = glm::vec2(m_screenSize) / glm::vec2(w, h);
    }
    return glm::vec2(static_cast<float>(x), static_cast<float>(y)) * scale;
}

void Input::_setKey(SDL_Scancode key, bool down)
{
    // Only a real change sets a flag. A key pressed and released within one frame ends up not
    // held, but with both its down and up flags set.
    if (key < 0 || key >= SDL_NUM_SCANCODES || m_keysHeld[key] == down)
        return;
    m_keysHeld[key] = down;
    (down ? m_keysDown : m_keysUp)[key] = true;
}

void Input::_setHold(Side side, unsigned source, bool held)
{
    // One bit per source lets two keys share a side: arrow and letter make 1 | 2 = 3, and
    // releasing the arrow leaves 2, so the side stays held.
    const unsigned before = m_holds[side];
    m_holds[side] = held ? before | source : before & ~source;
    // Only a side going from free to held becomes the latest; a second source on it does not take
    // the finger back from the other side.
    if (held && !before)
        m_lastPressed = side;
    _placeHoldFinger();
}

void Input::_placeHoldFinger()
{
    // With both sides held the later press wins; when it is let go, the finger moves back to the
    // side still held.
    std::optional<Side> wanted;
    if (m_holds[LEFT] && m_holds[RIGHT])
        wanted = m_lastPressed;
    else if (m_holds[LEFT])
        wanted = LEFT;
    else if (m_holds[RIGHT])
        wanted = RIGHT;
    if (wanted == m_heldSide)
        return;
    // Halfway down each half: clear of the strip at the top and the buttons at the bottom.
    const glm::vec2 screen(m_screenSize);
    const auto place = [&](Side side) {
        return glm::vec2(screen.x * (side == LEFT ? 0.25f : 0.75f), screen.y * 0.5f);
    };
    // One finger slides between the sides, so a switch is a MOVED; the lift goes out at the side
    // it last held.
    if (!wanted)
        InjectTouch(KEY_HOLD_FINGER_ID, place(*m_heldSide), TouchPhase::ENDED);
    else if (!m_heldSide)
        InjectTouch(KEY_HOLD_FINGER_ID, place(*wanted), TouchPhase::BEGAN);
    else
        InjectTouch(KEY_HOLD_FINGER_ID, place(*wanted), TouchPhase::MOVED);
    m_heldSide = wanted;
}

void Input::_focusStep(int step, bool down)
{
    if (!down)
        return;
    // Steps add up within a frame, so opposite presses cancel out, yet m_keyNavigated still
    // records that keys were used.
    m_focusStep += step;
    m_keyNavigated = true;
}

void Input::_tap()
{
    m_keyNavigated = true;
    // Without a TapPoint callback the tap lands in the middle of the screen.
    const glm::vec2 point = TapPoint ? TapPoint() : glm::vec2(m_screenSize) * 0.5f;
    // Down now, up in the next frame: a tap as quick as a finger's.
    InjectTouch(KEY_TAP_FINGER_ID, point, TouchPhase::BEGAN);
    InjectTouch(KEY_TAP_FINGER_ID, point, TouchPhase::ENDED);
}

void Input::_onControllerButton(const SDL_ControllerButtonEvent& event)
{
    const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
    switch (event.button)
    {
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        _setHold(event.button == SDL_CONTROLLER_BUTTON_LEFTSHOULDER ? LEFT : RIGHT, M_SHOULDER, down);
        _focusStep(event.button == SDL_CONTROLLER_BUTTON_LEFTSHOULDER ? -1 : 1, down);
        return;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        _setHold(event.button == SDL_CONTROLLER_BUTTON_DPAD_LEFT ? LEFT : RIGHT, M_DPAD, down);
        _focusStep(event.button == SDL_CONTROLLER_BUTTON_DPAD_LEFT ? -1 : 1, down);
        return;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        _focusStep(event.button == SDL_CONTROLLER_BUTTON_DPAD_UP ? -1 : 1, down);
        return;
    case SDL_CONTROLLER_BUTTON_A:
        if (down)
            _tap();
        return;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
    case SDL_CONTROLLER_BUTTON_START:
        // Combined with or, so that a release in the same frame does not wipe the press;
        // BeginFrame clears it.
        m_backPressed = m_backPressed || down;
        return;
    default:
        return;
    }
}

void Input::_onControllerAxis(const SDL_ControllerAxisEvent& event)
{
    if (event.axis != SDL_CONTROLLER_AXIS_LEFTX)
        return;
    // The new side is held before the old one lets go, so that a flick across moves the
    // finger rather than lifting it.
    if (event.value <= -M_STICK_PRESS)
    {
        // On a flick from right to left, LEFT is pressed while RIGHT is held and so becomes the
        // latest: the finger moves once, and releasing RIGHT changes nothing.
        _setHold(LEFT, M_STICK, true);
        _setHold(RIGHT, M_STICK, false);
    }
    else if (event.value >= M_STICK_PRESS)
    {
        _setHold(RIGHT, M_STICK, true);
        _setHold(LEFT, M_STICK, false);
    }
    else if (event.value > -M_STICK_RELEASE && event.value < M_STICK_RELEASE)
    {
        _setHold(LEFT, M_STICK, false);
        _setHold(RIGHT, M_STICK, false);
    }
}

void Input::_cancelAll()
{
    // The steering finger is cancelled with the others below.
    m_holds[LEFT] = m_holds[RIGHT] = 0;
    // Cleared so that the next press sends a fresh BEGAN instead of a MOVED for a finger already
    // cancelled.
    m_heldSide.reset();
    // CANCELLED neither adds to nor removes from m_touches, so the loop may call InjectTouch. A
    // touch still in BEGAN shows its cancel in the next frame.
    for (Touch& touch : m_touches)
        if (!_isLifted(touch.Phase))
            InjectTouch(touch.FingerId, touch.Position, TouchPhase::CANCELLED);
    // Later motion or lifts of these fingers find no slot and are ignored until they go down
    // again.
    m_fingers.clear();
    for (int key = 0; key < SDL_NUM_SCANCODES; ++key)
        if (m_keysHeld[key])
            _setKey(static_cast<SDL_Scancode>(key), false);
}

} // namespace engine
