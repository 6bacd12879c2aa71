#include "engine/core/Scene.h"

#include <algorithm>

namespace engine
{

Scene::Scene() = default;

Scene::~Scene()
{
    for (auto& object : m_objects)
        if (!object->m_destroyed)
            _markDestroyed(*object);
    FlushDestroyed();
    while (!m_services.empty())
        m_services.pop_back();
}

GameObject& Scene::CreateObject(std::string name, Transform* parent)
{
    m_objects.push_back(std::make_unique<GameObject>(*this, std::move(name), NextInstanceId()));
    GameObject& object = *m_objects.back();
    if (parent)
        object.m_transform.SetParent(parent, false); // refreshes the hierarchy flag
    else
        object._refreshHierarchy();
    return object;
}

GameObject& Scene::Instantiate(const Template& blueprint, Transform* parent, glm::vec3 position, glm::quat rotation)
{
    m_objects.push_back(std::make_unique<GameObject>(*this, blueprint.Name(), NextInstanceId()));
    GameObject& root = *m_objects.back();
    root.m_suspended = true;
    if (parent)
        root.m_transform.SetParent(parent, false);
    blueprint.Build(root);
    root.m_transform.SetPosition(position);
    root.m_transform.SetRotation(rotation);
    root.m_suspended = false;
    root._refreshHierarchy();
    return root;
}

void Scene::Destroy(GameObject& object)
{
    if (object.m_destroyed)
        return;
    _markDestroyed(object);
    object._refreshHierarchy(); // deactivates the subtree: OnDisable runs now
}

void Scene::_markDestroyed(GameObject& object)
{
    object.m_destroyed = true;
    m_hasDestroyed = true;
    for (Transform* child : object.m_transform.Children())
        _markDestroyed(child->Owner());
}

GameObject* Scene::Find(std::string_view name) const
{
    for (const auto& object : m_objects)
        if (!object->m_destroyed && object->Name() == name)
            return object.get();
    return nullptr;
}

void Scene::_register(Component& component)
{
    m_components.push_back(&component);
    m_fixedHooks.push_back(&component);
    m_frameHooks.push_back(&component);
    m_lateHooks.push_back(&component);
}

void Scene::_queueStart(Component& component) { m_pendingStart.push_back(&component); }

void Scene::_runStarts()
{
    if (m_pendingStart.empty())
        return;
    m_startBatch.swap(m_pendingStart);
    for (Component* component : m_startBatch)
    {
        // One switched off again before its start is dropped: enabling it queues it anew,
        // so dormant pool objects cost nothing here step after step.
        if (component->m_started || component->m_object->m_destroyed || !component->IsActiveAndEnabled())
            continue;
        component->m_started = true;
        component->Start();
    }
    m_startBatch.clear();
}

// Each phase loops over the components that existed when it began: objects made during
// a phase first act in the next one. A component found not to have the hook is dropped
// from that phase's list.
void Scene::_runHook(std::vector<Component*>& list, unsigned char hook, void (Component::*method)())
{
    const std::size_t count = list.size();
    bool dropped = false;
    for (std::size_t i = 0; i < count; ++i)
    {
        Component* component = list[i];
        if (component->m_started && component->IsActiveAndEnabled())
        {
            (component->*method)();
            dropped |= (component->m_hookMask & hook) == 0;
        }
    }
    if (dropped)
        std::erase_if(list, [hook](const Component* c) { return (c->m_hookMask & hook) == 0; });
}

void Scene::FixedUpdate()
{
    _runStarts();
    _runHook(m_fixedHooks, Component::M_HOOK_FIXED, &Component::FixedUpdate);
}

void Scene::Update()
{
    _runStarts();
    _runHook(m_frameHooks, Component::M_HOOK_FRAME, &Component::Update);
}

void Scene::LateUpdate() { _runHook(m_lateHooks, Component::M_HOOK_LATE, &Component::LateUpdate); }

void Scene::FlushDestroyed()
{
    // OnDestroy may destroy more objects. Each pass frees only the objects whose OnDestroy
    // it ran; anything marked during those hooks waits for the next pass, so it gets its
    // own OnDestroy and leaves its living parent's child list before it is freed.
    while (m_hasDestroyed)
    {
        m_hasDestroyed = false;
        m_doomed.clear();
        for (auto& object : m_objects)
            if (object->m_destroyed)
                m_doomed.push_back(object.get());
        for (GameObject* object : m_doomed)
        {
            m_routines.StopAll(*object);
            for (auto& component : object->m_components)
                component->OnDestroy();
        }
        for (GameObject* object : m_doomed)
            object->m_swept = true;
        // Unlink before freeing so that no freed parent or child is touched.
        for (GameObject* object : m_doomed)
        {
            Transform& transform = object->m_transform;
            if (transform.Parent() && !transform.Parent()->Owner().m_swept)
                std::erase(transform.Parent()->m_children, &transform);
        }
        auto isSwept = [](const Component* component) { return component->m_object->m_swept; };
        std::erase_if(m_components, isSwept);
        std::erase_if(m_fixedHooks, isSwept);
        std::erase_if(m_frameHooks, isSwept);
        std::erase_if(m_lateHooks, isSwept);
        std::erase_if(m_pendingStart, isSwept);
        std::erase_if(m_objects, [](const std::unique_ptr<GameObject>& object) { return object->m_swept; });
    }
}

} // namespace engine
