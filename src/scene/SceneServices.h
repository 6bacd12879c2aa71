// The scene's services and the loop's phases, wired in one order for the program and for
// every test that runs the game's scene: the game session first (the platform's set-up fills
// it before the scene is built), then input, physics, navigation and animations, then the
// optional audio device, stored preferences and world renderer, then the UI canvas. The
// loop's input phase starts the frame's input, sizes the screen, runs the caller's hooks
// around the panels' clicks; each fixed step steps physics; each frame steps the agents on
// their paths, then the animations; render and audio are the caller's and the device's.
#pragma once

#include <glm/glm.hpp>

#include <functional>

namespace engine
{
class AnimationSystem;
class AudioDevice;
class DataFolder;
class GraphicsDevice;
class Input;
class Loop;
class NavigationSurface;
class PhysicsWorld;
class Scene;
class UiCanvas;
class WorldRenderer;
} // namespace engine

namespace game
{
class GameSession;
}

namespace scene
{

// What a run has beyond the services every scene gets.
struct SceneServiceOptions
{
    engine::GraphicsDevice* Device = nullptr;   // draws the world with it; null: no world renderer
    const engine::DataFolder* Folder = nullptr; // keeps stored preferences in it; null: none
    bool Audio = false;                         // opens an audio device (mixed each frame)
    bool HeadlessAudio = true;                  // ... with no sound card
    bool Mute = false;
};

// The caller's parts of the loop's phases; each may be left empty.
struct SceneLoopHooks
{
    // The screen's size in pixels each frame; empty: the 1080x1920 reference size for the
    // input alone (the canvas keeps its own).
    std::function<glm::ivec2()> ScreenSize;
    // In the input phase, before and after the panels' buttons see the frame's touches.
    std::function<void(engine::Input&)> BeforePointer;
    std::function<void(engine::Input&)> AfterPointer;
    // Each frame, after the agents and the animations have stepped.
    std::function<void()> AfterAnimations;
    std::function<void()> Render;
};

// The services added, each owned by the scene.
struct SceneServices
{
    game::GameSession* Session = nullptr;
    engine::Input* Input = nullptr;
    engine::PhysicsWorld* Physics = nullptr;
    engine::NavigationSurface* Navigation = nullptr;
    engine::AnimationSystem* Animations = nullptr;
    engine::AudioDevice* Audio = nullptr;   // null without SceneServiceOptions::Audio
    engine::WorldRenderer* World = nullptr; // null without a device
    engine::UiCanvas* Canvas = nullptr;
};

// Adds the services to an empty scene and fills every phase of its loop.
SceneServices AddSceneServices(engine::Scene& scene, engine::Loop& loop, const SceneServiceOptions& options,
                               SceneLoopHooks hooks);

} // namespace scene
