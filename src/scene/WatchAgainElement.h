// The "watch again" button the win and lose screens share: a secondary button with the
// replay icon and its label, hidden until the screen's router offers it.
#pragma once

#include <glm/glm.hpp>

namespace engine
{
class GameObject;
}

namespace game
{
class WatchAgainButton;
}

namespace scene
{

// Adds the button to a screen's content, centred at position (the content's units).
game::WatchAgainButton& AddWatchAgainButton(engine::GameObject& content, glm::vec2 position);

} // namespace scene
