// Where the tap keys (Space, Enter, a controller's A) press: the main button of the
// screen on top. Screens are the panels (every DefaultDisplayer, the pause card); the one
// on top is the last drawn that shows a button that can be pressed, and its main button
// is its largest such button. With no button on screen, the centre of the screen.
#pragma once

#include <glm/glm.hpp>

namespace engine
{
class UiCanvas;
}

namespace app
{

// The point in output pixels.
glm::vec2 MainButtonPoint(const engine::UiCanvas& canvas, glm::ivec2 screenSize);

} // namespace app
