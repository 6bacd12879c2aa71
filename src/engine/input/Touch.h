// One finger on the screen as the game sees it during a frame. On desktop the left mouse
// button is a finger too, with the id Input::MOUSE_FINGER_ID.
#pragma once

#include <glm/glm.hpp>

namespace engine
{

enum class TouchPhase
{
    BEGAN,      // the finger went down this frame
    MOVED,      // it moved since the last frame
    STATIONARY, // it is down and did not move
    ENDED,      // it was lifted this frame; gone the next frame
    CANCELLED   // the system took it away (focus lost); gone the next frame
};

struct Touch
{
    int FingerId = 0;         // small and stable while the finger is down; the mouse is -1
    glm::vec2 Position{0.0f}; // output pixels from the top-left corner, y down
    TouchPhase Phase = TouchPhase::BEGAN;
};

} // namespace engine
