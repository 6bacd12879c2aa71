/*
 * Composes an object's world pose by walking up its parents on each call: nothing in world space
 * is cached. The world setters convert into the parent's space and store only the local value,
 * then stamp it, which is how PoseWrittenSince notices a change. SetParent keeps both ends of the
 * parent/children link in step and tells the owner last.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cassert>

namespace engine
{

glm::vec3 Transform::Position() const
{
    if (!m_parent)
        return m_localPosition;
    return m_parent->TransformPoint(m_localPosition);
}

void Transform::SetPosition(glm::vec3 position)
{
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(position) : position;
    _stampPose();
}

glm::quat Transform::Rotation() const
{
    return m_parent ? m_parent->Rotation() * m_localRotation : m_localRotation;
}

void Transform::SetRotation(glm::quat rotation)
{
    m_localRotation = m_parent ? glm::inverse(m_parent->Rotation()) * rotation : rotation;
    _stampPose();
}

glm::vec3 Transform::LossyScale() const
{
    // Multiplied per axis without regard to rotation, so it is only approximate under a rotated,
    // unevenly scaled parent.
    return m_parent ? m_parent->LossyScale() * m_localScale : m_localScale;
}

float Transform::AngleZ() const
{
    const glm::vec3 right = Right();
    return glm::degrees(std::atan2(right.y, right.x));
}

void Transform::SetAngleZ(float degrees)
{
    // Replaces the whole world rotation, so any tilt about x or y is lost.
    SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
}

glm::mat4 Transform::LocalToWorld() const
{
    glm::mat4 local = glm::translate(glm::mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                      glm::scale(glm::mat4(1.0f), m_localScale);
    return m_parent ? m_parent->LocalToWorld() * local : local;
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const
{
    glm::vec3 p = m_localRotation * (m_localScale * local) + m_localPosition;
    return m_parent ? m_parent->TransformPoint(p) : p;
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const
{
    glm::vec3 p = m_parent ? m_parent->InverseTransformPoint(world) : world;
    p = glm::inverse(m_localRotation) * (p - m_localPosition);
    const glm::vec3 s = m_localScale;
    // Position 10, scale 2: world 14 gives (14 - 10) / 2 = 2. An axis scaled to 0 has no inverse
    // and yields 0.
    return {s.x != 0 ? p.x / s.x : 0, s.y != 0 ? p.y / s.y : 0, s.z != 0 ? p.z / s.z : 0};
}

void Transform::SetParent(Transform* parent, bool keepWorld)
{
    if (parent == m_parent)
        return;
    if (parent && (parent == this || parent->IsChildOf(*this)))
    {
        assert(!"Transform::SetParent would make a cycle");
        return;
    }
    // Read before the links change, as both are composed through the old parent. The world scale
    // is not kept.
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    if (m_parent)
        std::erase(m_parent->m_children, this);
    m_parent = parent;
    if (m_parent)
        m_parent->m_children.push_back(this);
    _stampPose();
    if (keepWorld)
    {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
    }
    m_owner._onParentChanged();
}

Transform* Transform::Find(std::string_view name) const
{
    for (Transform* child : m_children)
        if (child->Owner().Name() == name)
            return child;
    return nullptr;
}

bool Transform::PoseWrittenSince(std::uint64_t stamp) const
{
    // A parent's write stamps only the parent, hence the walk. A clock read as 7 makes the next
    // write 8, and 8 > 7.
    for (const Transform* t = this; t; t = t->m_parent)
        if (t->m_poseStamp > stamp)
            return true;
    return false;
}

bool Transform::IsChildOf(const Transform& ancestor) const
{
    for (const Transform* t = m_parent; t; t = t->m_parent)
        if (t == &ancestor)
            return true;
    return false;
}

} // namespace engine
