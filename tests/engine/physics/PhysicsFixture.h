// A scene with a physics world, stepped at the fixed step, and a component that records
// the trigger callbacks its object receives.
#pragma once

#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace physics_test
{

// Records "enter X" and "exit X" lines and counts stays; optional actions run on enter.
struct Contacts : engine::Component
{
    std::vector<std::string> Lines;
    int Stays = 0;
    std::function<void(engine::GameObject& other)> OnEnter;

    void OnTriggerEnter(engine::GameObject& other) override
    {
        Lines.push_back("enter " + other.Name());
        if (OnEnter)
            OnEnter(other);
    }
    void OnTriggerStay(engine::GameObject&) override { ++Stays; }
    void OnTriggerExit(engine::GameObject& other) override { Lines.push_back("exit " + other.Name()); }
};

enum class Kind
{
    STATIC,
    DYNAMIC,
    KINEMATIC
};

class PhysicsTest : public ::testing::Test
{
protected:
    static constexpr float STEP = 0.02f;

    engine::Scene scene;
    engine::PhysicsWorld& world = scene.AddService(std::make_unique<engine::PhysicsWorld>());

    // An object at position with a circle collider, a body of the given kind and a
    // Contacts recorder.
    engine::GameObject& Make(const std::string& name, glm::vec2 position, float radius, Kind kind,
                             bool trigger = false)
    {
        engine::GameObject& object = scene.CreateObject(name);
        object.GetTransform().SetPosition(glm::vec3(position, 0.0f));
        if (kind != Kind::STATIC)
            object.AddComponent<engine::Rigidbody>().SetIsKinematic(kind == Kind::KINEMATIC);
        object.AddComponent<engine::CircleCollider>(radius).SetIsTrigger(trigger);
        object.AddComponent<Contacts>();
        return object;
    }

    static Contacts& Log(engine::GameObject& object) { return *object.GetComponent<Contacts>(); }
    static engine::Rigidbody& Body(engine::GameObject& object)
    {
        return *object.GetComponent<engine::Rigidbody>();
    }
    static glm::vec2 Position(engine::GameObject& object)
    {
        return glm::vec2(object.GetTransform().Position());
    }

    void Step(int steps = 1)
    {
        for (int i = 0; i < steps; ++i)
            world.Step(STEP);
    }
};

} // namespace physics_test
