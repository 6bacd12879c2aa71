/*
 * Keeps each object's effective active state in step with its own flag and its parents, and runs
 * component hooks when that state flips. A change enters through SetActive, a new parent or the
 * Scene, is worked out in _refreshHierarchy, and goes through _setHierarchyActive to the
 * components first and then the children. Per-component flags keep Awake to one run and OnEnable
 * and OnDisable in pairs, even when hooks change the object again.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

#include <algorithm>
#include <array>

namespace engine
{
namespace
{
constexpr std::size_t M_CHILDREN_ON_STACK = 16; // children copied without the heap
}

GameObject::GameObject(Scene& scene, std::string name, int instanceId)
    : m_scene(scene), m_name(std::move(name)), m_instanceId(instanceId), m_transform(*this)
{}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active)
{
    // Destruction is final: a destroyed object can still be switched off, but not on.
    if (m_destroyed && active)
        return;
    if (m_activeSelf == active)
        return;
    m_activeSelf = active;
    _refreshHierarchy();
}

void GameObject::_attach(std::unique_ptr<Component> component)
{
    Component& ref = *component;
    // Set before registration and Awake, since the component reaches its transform and scene
    // through this pointer.
    ref.m_object = this;
    m_components.push_back(std::move(component));
    m_scene._register(ref);
    if (m_activeInHierarchy)
    {
        // Marked before the call, so that an Awake which toggles the object cannot run itself
        // twice.
        ref.m_awoken = true;
        ref.Awake();
        // Both flags are read again because Awake may have disabled the component or deactivated
        // the object.
        if (ref.m_enabled && m_activeInHierarchy)
            _runEnable(ref);
    }
}

void GameObject::_refreshHierarchy()
{
    const Transform* parent = m_transform.Parent();
    const bool parentActive = parent ? parent->Owner().m_activeInHierarchy : true;
    // Suspension holds back Awake while a template is built; Scene clears it and refreshes once
    // the object is complete.
    _setHierarchyActive(m_activeSelf && parentActive && !m_suspended && !m_destroyed);
}

void GameObject::_setHierarchyActive(bool active)
{
    if (active == m_activeInHierarchy)
        return;
    // Stored before hooks and children run: each child's refresh reads this flag from its parent.
    m_activeInHierarchy = active;
    // Loop by index: a hook may add components to this object.
    for (std::size_t i = 0; i < m_components.size(); ++i)
    {
        Component& component = *m_components[i];
        if (active)
        {
            if (!component.m_awoken)
            {
                component.m_awoken = true;
                component.Awake();
                if (!m_activeInHierarchy)
                    return; // Awake switched the object off again
            }
            if (component.m_enabled)
                _runEnable(component);
        }
        else if (component.m_liveHooks)
        {
            _runDisable(component);
        }
    }
    // A copy: a hook may re-parent children. Most objects have only a few, copied onto the
    // stack, so that switching an object on or off allocates nothing.
    const std::vector<Transform*>& live = m_transform.Children();
    const std::size_t count = live.size();
    if (count <= M_CHILDREN_ON_STACK)
    {
        std::array<Transform*, M_CHILDREN_ON_STACK> children;
        std::copy(live.begin(), live.end(), children.begin());
        for (std::size_t i = 0; i < count; ++i)
            children[i]->Owner()._refreshHierarchy();
        return;
    }
    const std::vector<Transform*> children = live;
    for (Transform* child : children)
        child->Owner()._refreshHierarchy();
}

void GameObject::_onParentChanged()
{
    _refreshHierarchy();
}

void GameObject::_runEnable(Component& component)
{
    // A component added by a hook during activation is enabled in _attach and met again by the
    // loop; this stops a second OnEnable.
    if (component.m_liveHooks)
        return;
    component.m_liveHooks = true;
    component.OnEnable();
    // Start waits for the scene's next fixed or frame update. Switching off and on before then may
    // queue the component twice, but _runStarts skips one already started.
    if (!component.m_started)
        component.m_object->m_scene._queueStart(component);
}

void GameObject::_runDisable(Component& component)
{
    if (!component.m_liveHooks)
        return;
    component.m_liveHooks = false;
    component.OnDisable();
}

void GameObject::SetOperation(std::string name, std::function<void()> operation)
{
    m_operations[std::move(name)] = std::move(operation);
}

bool GameObject::Invoke(std::string_view name) const
{
    for (const auto& [key, operation] : m_operations)
        if (key == name)
        {
            // Copy: the operation may replace itself or destroy the object.
            auto call = operation;
            call();
            return true;
        }
    return false;
}

GameObject* GameObject::FindChild(std::string_view path) const
{
    const GameObject* current = this;
    while (!path.empty())
    {
        // "Panel/Score" looks up "Panel", then "Score" below it. Without a slash the whole rest is
        // the name and the path becomes empty, ending the loop. An empty path returns this object.
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        Transform* child = current->m_transform.Find(name);
        if (!child)
            return nullptr;
        current = &child->Owner();
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

} // namespace engine
