/*
 * Forwards lookups to the owning object and turns changes of the enabled flag into OnEnable or
 * OnDisable.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace engine
{

Transform& Component::GetTransform() const { return m_object->GetTransform(); }

Scene& Component::GetScene() const { return m_object->GetScene(); }

bool Component::IsActiveAndEnabled() const { return m_enabled && m_object->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    // Under an inactive object only the flag changes; _setHierarchyActive reads it on activation.
    if (!m_object->ActiveInHierarchy())
        return;
    if (enabled)
        GameObject::_runEnable(*this);
    else
        GameObject::_runDisable(*this);
}

} // namespace engine
