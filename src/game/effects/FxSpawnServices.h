// A pool of copies of one effect (the explosions): a copy is free while it is inactive,
// and an effect switches its own object off when it has played. The pool grows to as many
// copies as ever played at once and shrinks only through Destroy.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <vector>

namespace engine
{
class GameObject;
class Template;
} // namespace engine

namespace game
{

class FxSpawnServices : public engine::Component
{
public:
    const engine::Template* Template = nullptr; // the effect to copy; scene setting

    // The first inactive copy in pool order, else a new copy at the top level of the
    // scene (at the origin, switched off so that its effect starts where the caller
    // places it). Enables the pool when it was disabled.
    engine::GameObject& GetObject();
    // Makes switched-off copies until the pool holds count, so that as many effects as
    // may ever play at once are made before play rather than during it.
    void Prewarm(std::size_t count);
    // Plays one copy at a point of the play plane (z = 0); nothing without a template.
    void PlayAt(glm::vec2 position);
    // Destroys every copy, empties the pool and disables it.
    void Destroy();

    // Copies made so far, in creation order.
    const std::vector<engine::GameObject*>& Objects() const { return m_listObject; }

private:
    engine::GameObject& _makeCopy();

    std::vector<engine::GameObject*> m_listObject;
};

} // namespace game
