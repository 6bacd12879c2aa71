// A named object in the scene: a transform, an active flag and a list of components.
// Objects are made and destroyed only through the Scene, which owns them; destruction is
// deferred to the end of the frame but the object is inactive at once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine
{

class Scene;

class GameObject
{
public:
    GameObject(Scene& scene, std::string name, int instanceId);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    // Unique among every object and template made in this process.
    int InstanceId() const { return m_instanceId; }
    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }
    Scene& GetScene() const { return m_scene; }

    // Physics layer, 0..31, matched against the masks of overlap queries and colliders.
    int Layer = 0;

    // The object's own flag, and whether it and all its parents are active.
    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);
    bool IsDestroyed() const { return m_destroyed; }

    // Adds a component; on an active object its Awake and OnEnable run before this returns.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        _attach(std::move(component));
        return ref;
    }

    // The first component of type T (or derived from it), or null.
    template <typename T>
    T* GetComponent() const
    {
        for (const auto& component : m_components)
            if (auto* typed = dynamic_cast<T*>(component.get()))
                return typed;
        return nullptr;
    }
    // Searches this object, then its children depth-first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !m_activeInHierarchy)
            return nullptr;
        if (T* own = GetComponent<T>())
            return own;
        for (Transform* child : m_transform.Children())
            if (T* found = child->Owner().GetComponentInChildren<T>(includeInactive))
                return found;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        if (!includeInactive && !m_activeInHierarchy)
            return;
        for (const auto& component : m_components)
            if (auto* typed = dynamic_cast<T*>(component.get()))
                out.push_back(typed);
        for (Transform* child : m_transform.Children())
            child->Owner().GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    // Named operations that animation events (and other data-driven callers) invoke.
    // Setting a name again replaces its operation.
    void SetOperation(std::string name, std::function<void()> operation);
    // Calls the named operation on this object; false when it has none.
    bool Invoke(std::string_view name) const;

    // Finds a descendant by a slash-separated path of names ("Panel/Score").
    GameObject* FindChild(std::string_view path) const;

private:
    friend class Scene;
    friend class Transform;
    friend class Component;

    void _attach(std::unique_ptr<Component> component);
    void _refreshHierarchy();
    void _setHierarchyActive(bool active);
    void _onParentChanged();
    static void _runEnable(Component& component);
    static void _runDisable(Component& component);

    Scene& m_scene;
    std::string m_name;
    int m_instanceId;
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
    std::unordered_map<std::string, std::function<void()>> m_operations;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_suspended = false; // true while its template is being built
    bool m_destroyed = false;
    bool m_swept = false; // its OnDestroy has run: freed at the end of this sweep
};

} // namespace engine
