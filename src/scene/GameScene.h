// The game's scene: every long-lived object with its links (the game controller, the
// services object, the sound manager, the slow-motion factor, the level generator and the
// gameplay managers), the player's ship, the control tower at the centre of the map, the
// camera rig, and every template the game makes objects from (pickups, field, opponents,
// the explosion, the panels). The templates live in a TemplateLibrary service of the
// scene, so they outlive every object made from them.
//
// Wiring, in this order: add the scene's services (Input, PhysicsWorld, NavigationSurface,
// AnimationSystem, AudioDevice opened, WorldRenderer, UiCanvas, Preferences, and the
// game's Analytics and Leaderboard when there are any), then BuildGameScene. On its first
// frame the game controller opens the login screen and the game runs from there. A
// development start builds with DevelopmentStart set and calls StartLevel after the first
// frame.
#pragma once

#include "scene/SceneSettings.h"

namespace engine
{
class CameraFollow;
class GameObject;
class Scene;
} // namespace engine

namespace game
{
class GameManager;
class GameServices;
class LevelGenerator;
class PlayerStore;
class SpaceShipBase;
} // namespace game

namespace scene
{

class TemplateLibrary;

struct GameSceneOptions
{
    // No login screen: the game waits on no screen for StartLevel (the sign-in, the player
    // record and the downloaded difficulties are skipped).
    bool DevelopmentStart = false;
    // Where a won level's CurrLevel is written; null: nowhere.
    game::PlayerStore* Database = nullptr;
};

// The scene's main objects, for the app and tests.
struct GameScene
{
    game::GameManager* GameManager = nullptr;
    game::GameServices* Services = nullptr;
    game::LevelGenerator* LevelGenerator = nullptr;
    game::SpaceShipBase* SpaceShip = nullptr;
    engine::GameObject* Tower = nullptr;
    engine::CameraFollow* Camera = nullptr;
    const TemplateLibrary* Templates = nullptr;
};

// Builds the game into an empty scene with its services, from the settings in
// resources/scene (or the given settings).
GameScene BuildGameScene(engine::Scene& scene, const GameSceneOptions& options = {});
GameScene BuildGameScene(engine::Scene& scene, const SceneSettings& settings,
                         const GameSceneOptions& options);

// The development start: plays level index `level` (from 0) at once, with the difficulties
// shipped with the game when none were downloaded. Call it after the first frame (the game
// controller's start). False, logged, when the level cannot start.
bool StartLevel(const GameScene& game, int level);

} // namespace scene
