#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

// A chain grandparent > parent > object, with a sibling beside the object and a child under
// it; the stamp is read after building it.
struct Chain
{
    engine::Scene scene;
    engine::Transform& grandparent = scene.CreateObject("Grandparent").GetTransform();
    engine::Transform& parent = scene.CreateObject("Parent", &grandparent).GetTransform();
    engine::Transform& object = scene.CreateObject("Object", &parent).GetTransform();
    engine::Transform& sibling = scene.CreateObject("Sibling", &parent).GetTransform();
    engine::Transform& child = scene.CreateObject("Child", &object).GetTransform();
    engine::Transform& elsewhere = scene.CreateObject("Elsewhere").GetTransform();
};

// Whether the object's world pose counts as written after each change: what moves it (its
// own pose, an ancestor's, its place in the tree) does; reads, and writes to transforms
// that do not carry it, do not.
TEST(TransformTest, APoseCountsAsWrittenWhenItOrAParentIsWritten)
{
    const struct
    {
        const char* Name;
        std::function<void(Chain&)> Change;
        bool Written;
    } changes[] = {
        {"its local position",
         [](Chain& c) {
             c.object.SetLocalPosition({1, 0, 0});
         },
         true},
        {"its local rotation", [](Chain& c) { c.object.SetLocalRotation(glm::quat(0, 0, 0, 1)); }, true},
        {"its local scale",
         [](Chain& c) {
             c.object.SetLocalScale({2, 2, 2});
         },
         true},
        {"its world position",
         [](Chain& c) {
             c.object.SetPosition({3, 4, 0});
         },
         true},
        {"its heading", [](Chain& c) { c.object.SetAngleZ(30.0f); }, true},
        {"its parent's rotation", [](Chain& c) { c.parent.SetAngleZ(90.0f); }, true},
        {"its grandparent's scale",
         [](Chain& c) {
             c.grandparent.SetLocalScale({0.5f, 1, 1});
         },
         true},
        {"a new parent", [](Chain& c) { c.object.SetParent(&c.elsewhere); }, true},
        {"the same value again", [](Chain& c) { c.object.SetLocalPosition(c.object.LocalPosition()); }, true},
        {"reads only",
         [](Chain& c) { (void)c.object.Position(), (void)c.object.Rotation(), (void)c.object.LossyScale(); },
         false},
        {"its sibling",
         [](Chain& c) {
             c.sibling.SetPosition({5, 5, 0});
         },
         false},
        {"its child", [](Chain& c) { c.child.SetAngleZ(45.0f); }, false},
        {"another tree",
         [](Chain& c) {
             c.elsewhere.SetLocalPosition({9, 9, 9});
         },
         false},
        {"the parent set again", [](Chain& c) { c.object.SetParent(&c.parent); }, false},
    };
    for (const auto& change : changes)
    {
        SCOPED_TRACE(change.Name);
        Chain chain;
        const std::uint64_t stamp = engine::Transform::PoseClock();
        EXPECT_FALSE(chain.object.PoseWrittenSince(stamp));
        change.Change(chain);
        EXPECT_EQ(chain.object.PoseWrittenSince(stamp), change.Written);
        EXPECT_FALSE(chain.object.PoseWrittenSince(engine::Transform::PoseClock())) << "nothing since now";
    }
}

} // namespace
