// Where an object is: position, rotation and scale relative to its parent, and the
// parent/children links of the object tree. World units; the game plays in the x/y plane
// with z towards the viewer, so a 2-D heading is a rotation about z.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine
{

class GameObject;

class Transform
{
public:
    explicit Transform(GameObject& owner) : m_owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& Owner() const { return m_owner; }

    // Relative to the parent (or the world when there is none).
    glm::vec3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(glm::vec3 position)
    {
        m_localPosition = position;
        _stampPose();
    }
    glm::quat LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(glm::quat rotation)
    {
        m_localRotation = rotation;
        _stampPose();
    }
    glm::vec3 LocalScale() const { return m_localScale; }
    void SetLocalScale(glm::vec3 scale)
    {
        m_localScale = scale;
        _stampPose();
    }

    // In world space, composed through every parent.
    glm::vec3 Position() const;
    void SetPosition(glm::vec3 position);
    glm::quat Rotation() const;
    void SetRotation(glm::quat rotation);
    glm::vec3 LossyScale() const;

    // Rotation about z in degrees (anticlockwise from +x), for the game's 2-D headings.
    float AngleZ() const;
    void SetAngleZ(float degrees);

    // The object's local axes in world space.
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 LocalToWorld() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;

    // Re-parents. With keepWorld the world pose is kept, otherwise the local pose is.
    // A null parent moves the object to the top level. Cycles are refused.
    void SetParent(Transform* parent, bool keepWorld = true);
    Transform* Parent() const { return m_parent; }
    const std::vector<Transform*>& Children() const { return m_children; }
    std::size_t ChildCount() const { return m_children.size(); }
    Transform* Child(std::size_t index) const { return m_children.at(index); }
    // The first direct child whose object has this name, or null.
    Transform* Find(std::string_view name) const;
    bool IsChildOf(const Transform& ancestor) const;

    // Every write to a pose (position, rotation, scale or parent) is stamped from one clock
    // that only goes forward, kept per thread (a scene lives on one). A reader that keeps
    // PoseClock() beside a world pose it read can later ask PoseWrittenSince(that stamp):
    // false means neither this transform nor any parent was written since, so the world
    // pose is still the one read, without composing it again.
    static std::uint64_t PoseClock() { return s_poseClock; }
    bool PoseWrittenSince(std::uint64_t stamp) const;

private:
    friend class Scene; // unlinks swept objects

    void _stampPose() { m_poseStamp = ++s_poseClock; }

    static thread_local inline std::uint64_t s_poseClock = 0;

    GameObject& m_owner;
    glm::vec3 m_localPosition{0.0f};
    glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_localScale{1.0f};
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    std::uint64_t m_poseStamp = 0; // the clock at this transform's last pose write
};

} // namespace engine
