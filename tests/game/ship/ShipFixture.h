// A player's ship built the way the scene builds it, in a headless scene with physics and
// input: the body and flight controller on the root, picture, shadow, engine flame and
// the two trails below it. The game is PLAYING in a 100 x 160 field; a finger can be put
// on the 1080 x 1920 screen and the ship stepped like the game controller steps it.
#pragma once

#include "game/camera/SimpleSlowSystem.h"
#include "game/core/GameState.h"
#include "game/flow/GameManager.h"
#include "game/pickups/BoosterEffectManager.h"
#include "game/session/GameSession.h"
#include "game/ship/SpaceShipBase.h"
#include "game/ship/SpaceShipController.h"
#include "game/ship/TrailRotateManager.h"
#include "game/world/LevelGenerator.h"
#include "scene/SceneServices.h"
#include "support/LevelStateTestWriter.h"

#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace shiptest
{

constexpr float SCREEN_WIDTH = 1080.0f;
constexpr float RIGHT_HALF = 900.0f;
constexpr float LEFT_HALF = 200.0f;
constexpr float MIDDLE = SCREEN_WIDTH * 0.5f;

class ShipFixture : public ::testing::Test
{
protected:
    ShipFixture()
    {
        engine::Time::Reset();
        input.SetScreenSize(static_cast<int>(SCREEN_WIDTH), 1920);
        game::LevelStateTestWriter::Of(Session).State = game::GameState::PLAYING;
        Session.LevelBounds.SetMinMax({-50.0f, -80.0f, 0.0f}, {50.0f, 80.0f, 0.0f});
        scene.CreateObject("SlowSystem").AddComponent<game::SimpleSlowSystem>();

        ship = &scene.CreateObject("SpaceShip");
        engine::Transform* root = &ship->GetTransform();
        body = &ship->AddComponent<engine::Rigidbody>();
        ship->AddComponent<engine::CircleCollider>(0.5f).SetIsTrigger(true);
        sprite = &scene.CreateObject("Sprite", root).AddComponent<engine::SpriteRenderer>();
        shadow = &scene.CreateObject("Shadow", root).AddComponent<engine::SpriteRenderer>();
        motor = &scene.CreateObject("MotorFx", root);
        engine::GameObject& trailObject = scene.CreateObject("Trails", root);
        trails = &trailObject.AddComponent<game::TrailRotateManager>();
        trails->TrailLeft = &scene.CreateObject("TrailLeft", &trailObject.GetTransform())
                                 .AddComponent<engine::TrailRenderer>();
        trails->TrailRight = &scene.CreateObject("TrailRight", &trailObject.GetTransform())
                                  .AddComponent<engine::TrailRenderer>();

        controller = &ship->AddComponent<game::SpaceShipController>();
        controller->SpaceShipRb = body;
        controller->SpaceShipShadow = shadow;
        controller->TrailManager = trails;
        boosters = &ship->AddComponent<game::BoosterEffectManager>();
        base = &ship->AddComponent<game::SpaceShipBase>();
        base->SpaceShipSprite = sprite;
        base->SpaceShipShadowSprite = shadow;
        base->SpaceShipController = controller;
        base->BoosterEffectManager = boosters;
        base->MotorFx = motor;
        base->Reset();
    }

    // Physics steps as the game controller runs them: the controller, then the world.
    void Step(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            controller->ForceFixedUpdate();
            physics.Step(engine::Time::FIXED_STEP);
        }
    }
    // A new input frame, with the one finger put down, moved or lifted at x.
    void Finger(float x, engine::TouchPhase phase)
    {
        input.BeginFrame();
        input.InjectTouch(0, {x, 960.0f}, phase);
    }
    // A new input frame in which nothing happens: held fingers become stationary.
    void Frame() { input.BeginFrame(); }
    // Presses at x, then keeps the finger there for `steps` steps in all.
    void Hold(float x, int steps)
    {
        Finger(x, engine::TouchPhase::BEGAN);
        Step();
        for (int i = 1; i < steps; ++i)
        {
            Frame();
            Step();
        }
    }

    static scene::SceneServiceOptions _withSilentAudio()
    {
        scene::SceneServiceOptions options;
        options.Audio = true; // headless: the ship's sounds play into no device
        return options;
    }

    engine::Scene scene;
    engine::Loop loop{scene};
    const scene::SceneServices services = scene::AddSceneServices(scene, loop, _withSilentAudio(), {});
    game::GameSession& Session = *services.Session; // a fresh run for every test
    engine::PhysicsWorld& physics = *services.Physics;
    engine::Input& input = *services.Input;
    engine::GameObject* ship = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::SpriteRenderer* sprite = nullptr;
    engine::SpriteRenderer* shadow = nullptr;
    engine::GameObject* motor = nullptr;
    game::TrailRotateManager* trails = nullptr;
    game::SpaceShipController* controller = nullptr;
    game::BoosterEffectManager* boosters = nullptr;
    game::SpaceShipBase* base = nullptr;
};

} // namespace shiptest
