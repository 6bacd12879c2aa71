// The line that says a won level was not counted online: a framed strip across the top
// of the screen, under the counters, over every panel. Hidden until it has a line.
#pragma once

namespace engine
{
class GameObject;
}

namespace game
{
class RunRefusedNotice;
}

namespace scene
{

// Adds the notice under canvasRoot; put it after the panels so that it draws over them.
game::RunRefusedNotice& AddRunRefusedNotice(engine::GameObject& canvasRoot);

} // namespace scene
