// The game's scene: every long-lived object with its links (the game controller, the
// services object, the sound manager, the slow-motion factor, the level generator, the
// gameplay managers and the rewarded-video front end), the player's ship, the control
// tower at the centre of the map, the camera rig, and every template the game makes
// objects from (pickups, field, opponents, the explosion, the panels). The templates live
// in a TemplateLibrary service of the scene, so they outlive every object made from them.
//
// Wiring, in this order: the scene's services and loop (AddSceneServices, which makes the
// run's GameSession first), the platform's services and the game's Analytics and
// Leaderboard when there are any, then BuildGameScene, then link the game controller's
// Database (where a won level is stored). On its first frame the game controller opens
// the login screen and the game runs from there. A development start leaves the login
// template out before that first frame, and after it sets Player::CurrLevel and calls
// GameManager::Init, with the shipped difficulties (GameServices::LoadDefaultDifficulties).
// A new scene is a fresh run; a scene without a session is a wiring fault.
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
class GhostShip;
class LevelGenerator;
class PauseCard;
class SpaceShipBase;
} // namespace game

namespace scene
{

class TemplateLibrary;

// The scene's main objects, for the app and tests.
struct GameScene
{
    game::GameManager* GameManager = nullptr;
    game::GameServices* Services = nullptr;
    game::LevelGenerator* LevelGenerator = nullptr;
    game::SpaceShipBase* SpaceShip = nullptr;
    engine::GameObject* Tower = nullptr;
    engine::CameraFollow* Camera = nullptr;
    game::PauseCard* PauseCard = nullptr; // over every panel, hidden until the game is paused
    game::GhostShip* Ghost = nullptr;      // the level's best run beside the player
    const TemplateLibrary* Templates = nullptr;
};

// Builds the game into an empty scene with its services, from the settings in
// resources/scene (or the given settings).
GameScene BuildGameScene(engine::Scene& scene);
GameScene BuildGameScene(engine::Scene& scene, const SceneSettings& settings);

} // namespace scene
