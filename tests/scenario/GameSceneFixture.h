// The game's real scene, headless: the engine services the app adds, the scene built in
// its development start, and a loop stepping fixed frames. Every test starts from the
// same seed and a fresh scene, so a fresh game session.
#pragma once

#include "scene/GameScene.h"
#include "scene/SceneServices.h"

#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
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
        m_loop = std::make_unique<engine::Loop>(*m_scene);
        const scene::SceneServices services =
            scene::AddSceneServices(*m_scene, *m_loop, _serviceOptions(), scene::SceneLoopHooks{});
        m_input = services.Input;
        m_canvas = services.Canvas;
        m_world = services.World;

        m_game = scene::BuildGameScene(*m_scene);
        // A development start: no sign-in, the shipped difficulties.
        m_game.GameManager->LoginUIControllerTemplate = nullptr;
    }

    void TearDown() override
    {
        m_loop.reset();
        m_scene.reset();
    }

    // A test that draws gives its device here: the scene then has a world renderer.
    virtual scene::SceneServiceOptions _serviceOptions() { return {}; }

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
    engine::WorldRenderer* m_world = nullptr; // with a device only
    scene::GameScene m_game;
};
