// A piece of behaviour or data attached to a GameObject. The engine calls the hooks
// below; a component overrides the ones it needs. Hooks run only while the component is
// enabled and its object is active in the hierarchy, except Awake and OnDestroy.
#pragma once

namespace engine
{

class GameObject;
class Transform;
class Scene;

class Component
{
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& Object() const { return *m_object; }
    Transform& GetTransform() const;
    Scene& GetScene() const;

    // A disabled component gets no per-step hooks and no contact callbacks.
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Lifecycle, called by the engine.
    virtual void Awake() {}      // once, when the object is first active (after its template is built)
    virtual void OnEnable() {}   // each time it becomes enabled and active
    virtual void OnDisable() {}  // each time it stops being enabled and active
    virtual void Start() {}      // once, before its first fixed step or frame
    // The base versions tell the scene that this component has no such hook, so the
    // scene stops calling it: thousands of objects without a frame hook cost nothing.
    virtual void FixedUpdate() { m_hookMask &= ~M_HOOK_FIXED; } // each fixed step (0.02 s), before physics
    virtual void Update() { m_hookMask &= ~M_HOOK_FRAME; }      // each frame
    virtual void LateUpdate() { m_hookMask &= ~M_HOOK_LATE; }   // each frame, after animations and routines
    virtual void OnDestroy() {}  // once, when the object is swept at the end of a frame

    // Contacts, delivered after the physics step with the other object. Called on every
    // enabled component of an object whose collider touches a trigger, or of the trigger.
    virtual void OnTriggerEnter(GameObject& /*other*/) {}
    virtual void OnTriggerStay(GameObject& /*other*/) {}
    virtual void OnTriggerExit(GameObject& /*other*/) {}

private:
    friend class GameObject;
    friend class Scene;

    static constexpr unsigned char M_HOOK_FIXED = 1, M_HOOK_FRAME = 2, M_HOOK_LATE = 4;

    GameObject* m_object = nullptr;
    unsigned char m_hookMask = M_HOOK_FIXED | M_HOOK_FRAME | M_HOOK_LATE; // hooks it may override
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_liveHooks = false; // OnEnable has run without a matching OnDisable
};

} // namespace engine
