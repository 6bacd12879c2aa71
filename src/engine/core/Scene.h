// Owns every object of the running game and calls their components' hooks in the order
// the frame loop asks for. Objects are destroyed late: Destroy deactivates at once and
// the sweep at the end of the frame runs OnDestroy and frees them. Services (physics,
// rendering, audio, ...) are registered by type so that components can reach them.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Routines.h"
#include "engine/core/Template.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <cassert>
#include <utility>
#include <vector>

namespace engine
{

class Scene
{
public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    // A new empty object, active, under parent (top level when null).
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // A fresh copy of the template's tree, placed at a world position and rotation under
    // parent. Awake and OnEnable of the whole tree run before this returns.
    GameObject& Instantiate(const Template& blueprint, Transform* parent = nullptr, glm::vec3 position = {},
                            glm::quat rotation = glm::quat(1, 0, 0, 0));
    // Marks the object and its children for destruction; they are inactive at once and
    // freed at the end of the frame. Destroying twice does nothing more.
    void Destroy(GameObject& object);

    // The first live object with this name anywhere in the scene, or null.
    GameObject* Find(std::string_view name) const;
    std::size_t ObjectCount() const { return m_objects.size(); }

    // Timed routines of this scene's objects; run by the Loop after the frame hooks.
    Routines& GetRoutines() { return m_routines; }

    // Frame phases, called by the Loop in its order.
    void FixedUpdate();
    void Update();
    void LateUpdate();
    void FlushDestroyed();

    // Services, one per type, owned by the scene and destroyed after every object, in
    // the reverse order of adding (so a service may hold on to one added before it).
    // Adding a second service of a type is a programmer error.
    template <typename T>
    T& AddService(std::unique_ptr<T> service)
    {
        assert(!Service<T>() && "Scene::AddService: a service of this type exists");
        T& ref = *service;
        m_services.push_back({std::type_index(typeid(T)), std::shared_ptr<void>(std::move(service))});
        return ref;
    }
    template <typename T>
    T* Service() const
    {
        for (const auto& [type, service] : m_services)
            if (type == std::type_index(typeid(T)))
                return static_cast<T*>(service.get());
        return nullptr;
    }

private:
    friend class GameObject;

    void _register(Component& component);
    void _queueStart(Component& component);
    void _runStarts();
    void _markDestroyed(GameObject& object);
    void _runHook(std::vector<Component*>& list, unsigned char hook, void (Component::*method)());

    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> m_services; // emptied last
    Routines m_routines;
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<Component*> m_components;   // every live component, in creation order
    std::vector<Component*> m_fixedHooks;   // the components that may have each hook, in creation order
    std::vector<Component*> m_frameHooks;
    std::vector<Component*> m_lateHooks;
    std::vector<Component*> m_pendingStart; // enabled, not yet started
    std::vector<Component*> m_startBatch;   // reused buffer for _runStarts
    std::vector<GameObject*> m_doomed;      // reused buffer for FlushDestroyed: this pass's objects
    bool m_hasDestroyed = false;
};

} // namespace engine
