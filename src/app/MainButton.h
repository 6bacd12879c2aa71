// Where the tap keys (Space, Enter, a controller's A) press: the main button of the
// screen on top. Screens are the panels (every DefaultDisplayer but the HUD, the pause
// card); the one on top is the last drawn that shows a button that can be pressed, and its
// main button is its largest such button. With no button on screen, the centre of the
// screen. The HUD's buttons are for the finger only: in play the keys steer.
#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace engine
{
class UiButton;
class UiCanvas;
} // namespace engine

namespace app
{

// The buttons of the screen on top that can be pressed, in draw order; empty when none.
std::vector<const engine::UiButton*> TopScreenButtons(const engine::UiCanvas& canvas);
// The largest of them, or null.
const engine::UiButton* MainButton(const engine::UiCanvas& canvas);
// The middle of a button in output pixels.
glm::vec2 ButtonCentre(const engine::UiButton& button);
// The main button's middle in output pixels, or the screen's centre.
glm::vec2 MainButtonPoint(const engine::UiCanvas& canvas, glm::ivec2 screenSize);

} // namespace app
