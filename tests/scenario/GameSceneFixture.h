// The game's real scene, headless: the engine services the app adds, the scene built in
// its development start, and a loop stepping fixed frames. Every test starts from the
// same seed and a fresh scene, so a fresh game session.
#pragma once

#include "scene/GameScene.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavigationSurface.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UiCanvas.h"
#include "game/camera/SimpleCameraZoom.h"
#include "game/flow/GameManager.h"
#include "game/profile/Player.h"
#include "game/services/GameServices.h"
#include "game/session/GameSession.h"

#include <gtest/gtest.h>

#include <memory>

class GameSceneFixture : public ::testing::Test
{
protected:
    static constexpr float M_FRAME_S = 1.0f / 60.0f;

    void SetUp() override
    {
        engine::Random::Seed(20261222);
        engine::Time::Reset();

        m_scene = std::make_unique<engine::Scene>();
        m_input = &m_scene->AddService(std::make_unique<engine::Input>());
        auto& physics = m_scene->AddService(std::make_unique<engine::PhysicsWorld>());
        auto& navigation = m_scene->AddService(std::make_unique<engine::NavigationSurface>());
        auto& animations = m_scene->AddService(std::make_unique<engine::AnimationSystem>());
        _addRenderServices(*m_scene);
        m_canvas = &m_scene->AddService(std::make_unique<engine::UiCanvas>(*m_scene));

        m_loop = std::make_unique<engine::Loop>(*m_scene);
        m_loop->PollInput = [this] {
            m_input->BeginFrame();
            m_input->SetScreenSize(1080, 1920);
            m_canvas->DispatchPointer(*m_input);
        };
        m_loop->StepPhysics = [&physics](float dt) { physics.Step(dt); };
        m_loop->StepAnimations = [&navigation, &animations](float dt) {
            navigation.Step(dt);
            animations.Step(dt);
        };

        m_game = scene::BuildGameScene(*m_scene);
        // A development start: no sign-in, the shipped difficulties.
        m_game.GameManager->LoginUIControllerTemplate = nullptr;
    }

    void TearDown() override
    {
        m_loop.reset();
        m_scene.reset();
    }

    // A test that draws adds its renderer here, before the scene is built.
    virtual void _addRenderServices(engine::Scene&) {}

    // Starts level index `level` as the development start does, after the game
    // controller's first frame. False when the level has no difficulty record.
    bool StartLevel(int level)
    {
        if (engine::Time::FrameCount() == 0)
            Frames(1);
        if (!game::GameServices::Instance()->LoadDefaultDifficulties() ||
            !game::GameServices::Instance()->GetDifficulytData(level))
            return false;
        game::Player::Instance().CurrLevel = level;
        Session().ActiveZoom = false; // the wide shot for play, as the home screen's play asks
        m_game.GameManager->Init();
        return true;
    }

    // The run's shared state: the scene's own session, fresh for every test.
    game::GameSession& Session() { return *m_scene->Service<game::GameSession>(); }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            m_loop->Frame(M_FRAME_S);
    }

    std::unique_ptr<engine::Scene> m_scene;
    std::unique_ptr<engine::Loop> m_loop;
    engine::Input* m_input = nullptr;
    engine::UiCanvas* m_canvas = nullptr;
    scene::GameScene m_game;
};
