// A pickup made live as each kind, and hiding itself on contact with the player's ship
// body or a pirate through real trigger callbacks.
#include "game/pickups/Collectible.h"
#include "scene/SceneServices.h"

#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using game::LevelObjectTypeEnum;

// Counts the trigger enters its object receives.
struct Enters : engine::Component
{
    int Count = 0;
    void OnTriggerEnter(engine::GameObject&) override { ++Count; }
};

class CollectibleTest : public ::testing::Test
{
protected:
    CollectibleTest()
    {
        engine::GameObject& object = scene.CreateObject("Collectible");
        object.AddComponent<engine::CircleCollider>(1.0f).SetIsTrigger(true);
        collectible = &object.AddComponent<game::Collectible>();
        collectible->Img = &object.AddComponent<engine::SpriteRenderer>();
        collectible->Img->Art = "pickups/start.svg";
        collectible->SpriteCollectibleBoxe = "pickups/crate.svg";
        collectible->SpriteBoosterShield = "pickups/shield.svg";
        collectible->SpriteBoosterSpeedUp = "pickups/speed.svg";
        collectible->SpriteBoosterIEM = "pickups/pulse.svg";
        object.SetActive(false);
    }

    // A body that flies into the pickup on the next step.
    engine::GameObject& Visitor(const std::string& name)
    {
        engine::GameObject& object = scene.CreateObject(name);
        object.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
        object.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
        object.AddComponent<engine::CircleCollider>(0.5f);
        object.AddComponent<Enters>();
        world.Step(0.02f);
        object.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
        world.Step(0.02f);
        return object;
    }

    engine::Scene scene;
    engine::Loop loop{scene};
    engine::PhysicsWorld& world = *scene::AddSceneServices(scene, loop, {}, {}).Physics;
    game::Collectible* collectible = nullptr;
};

TEST_F(CollectibleTest, SetObjectsShowsThePictureOfItsKind)
{
    struct Case
    {
        LevelObjectTypeEnum type;
        const char* art;
    };
    const Case cases[] = {
        {LevelObjectTypeEnum::COLLECTIBLE, "pickups/crate.svg"},
        {LevelObjectTypeEnum::BOOSTER_SHIELD, "pickups/shield.svg"},
        {LevelObjectTypeEnum::BOOSTER_SPEED_UP, "pickups/speed.svg"},
        {LevelObjectTypeEnum::BOOSTER_IEM, "pickups/pulse.svg"},
        // Not a pickup kind: the picture stays as the last kind left it.
        {LevelObjectTypeEnum::TOUR_CONTROL, "pickups/pulse.svg"},
    };
    EXPECT_EQ(collectible->Type, LevelObjectTypeEnum::NONE);
    for (const Case& c : cases)
    {
        collectible->Object().SetActive(false);
        collectible->SetObjects(c.type);
        EXPECT_EQ(collectible->Type, c.type);
        EXPECT_EQ(collectible->Img->Art, c.art);
        EXPECT_TRUE(collectible->Object().ActiveSelf());
    }
}

TEST_F(CollectibleTest, ShipBodyOrPirateTakesItAndOthersPassThrough)
{
    struct Case
    {
        const char* name;
        bool taken;
    };
    const Case cases[] = {{"Main", true},     {"SpaceShip/MainCollider", true},
                          {"Pirate_2", true}, {"SpaceShip", false},
                          {"Missile", false}, {"DestCollider", false}};
    for (const Case& c : cases)
    {
        collectible->SetObjects(LevelObjectTypeEnum::COLLECTIBLE);
        world.Step(0.02f);
        engine::GameObject& visitor = Visitor(c.name);
        EXPECT_EQ(collectible->Object().ActiveSelf(), !c.taken) << c.name;
        // The visitor's own contact still arrives, so the ship body can report the pickup.
        EXPECT_EQ(visitor.GetComponent<Enters>()->Count, 1) << c.name;
        // Hiding keeps the kind, for the game controller to read.
        EXPECT_EQ(collectible->Type, LevelObjectTypeEnum::COLLECTIBLE);
        scene.Destroy(visitor);
        scene.FlushDestroyed();
        world.Step(0.02f);
    }
}

} // namespace
