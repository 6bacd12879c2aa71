#include "engine/render/Drawable.h"

#include "engine/core/Scene.h"
#include "engine/render/WorldRenderer.h"

namespace engine
{

namespace
{

std::uint64_t s_nextCreationIndex = 0;

} // namespace

Drawable::Drawable() : m_creationIndex(s_nextCreationIndex++) {}

// A scene being torn down frees its objects without switching them off first.
Drawable::~Drawable()
{
    if (m_renderer)
        m_renderer->_remove(*this);
}

void Drawable::OnEnable()
{
    // A scene without a world renderer (logic-only tests) draws nothing.
    if (WorldRenderer* renderer = GetScene().Service<WorldRenderer>())
        renderer->_add(*this);
}

void Drawable::OnDisable()
{
    if (m_renderer)
        m_renderer->_remove(*this);
}

} // namespace engine
