/*
 * Assembles the whole game in one scene: settings go in, linked objects and templates come out,
 * and a struct of pointers to the main ones is returned. The order of the build carries the links.
 * The template library comes early because the later builders fill it, the ship comes before the
 * camera that follows it, and the camera before the backdrop hung under it. The managers and panel
 * templates are made next, and the game controller that ties them together is made switched off,
 * linked, then switched on.
 */
#include "scene/GameScene.h"

#include "scene/BackdropTemplates.h"
#include "scene/CameraRig.h"
#include "scene/EffectTemplates.h"
#include "scene/FieldTemplates.h"
#include "scene/GhostTemplates.h"
#include "scene/MarkerTemplates.h"
#include "scene/OpponentTemplates.h"
#include "scene/PanelTemplates.h"
#include "scene/PauseTemplates.h"
#include "scene/PickupTemplates.h"
#include "scene/SceneClips.h"
#include "scene/ShipTemplates.h"
#include "scene/TemplateLibrary.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/CameraFollow.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiGroup.h"
#include "game/audio/GameSounds.h"
#include "game/audio/SoundManager.h"
#include "game/camera/SimpleSlowSystem.h"
#include "game/effects/FxSpawnServices.h"
#include "game/flow/GameManager.h"
#include "game/markers/MarkersServices.h"
#include "game/opponents/EnemiesSpawnServices.h"
#include "game/opponents/PirateManager.h"
#include "game/pickups/CollectibleManager.h"
#include "game/screens/PauseCard.h"
#include "game/services/AdsController.h"
#include "game/services/AdsManager.h"
#include "game/services/GameServices.h"
#include "game/session/GameSession.h"
#include "game/ship/SpaceShipBase.h"
#include "game/world/LevelGenerator.h"

#include <memory>
#include <string>

namespace scene
{
namespace
{

constexpr float M_TURN_HUM_VOLUME = 0.6f; // the turning hum sits under the effects

// The sound manager: its main source plays the music and the effects, a second one on a
// child the ship's turning hum. The sounds are synthesised for the scene's audio device.
void _buildSoundManager(engine::Scene& scene)
{
    engine::GameObject& object = scene.CreateObject("SoundManager");
    object.AddComponent<engine::AudioSource>();
    engine::GameObject& hum = scene.CreateObject("TurnHum", &object.GetTransform());
    auto& humSource = hum.AddComponent<engine::AudioSource>();
    humSource.SetVolume(M_TURN_HUM_VOLUME);
    auto& manager = object.AddComponent<game::SoundManager>();
    manager.AudioSource2 = &humSource;
    // Without an audio device the manager and both sources are still made and linked, but no
    // sounds are filled in, so the scene has the same objects either way.
    if (const engine::AudioDevice* device = scene.Service<engine::AudioDevice>())
        game::GameSounds::FillSoon(manager, *device);
    else
        engine::Log::Warning("[GameScene] No audio device in the scene: the game plays without sound");
}

// The level generator under the level's root (where it makes the missiles and pirates),
// with the containers of its pickups and scenery beside it.
game::LevelGenerator& _buildLevelGenerator(engine::Scene& scene, TemplateLibrary& library,
                                           const SceneSettings& settings, engine::Transform& level)
{
    engine::GameObject& object = scene.CreateObject("LevelGenerator", &level);
    auto& generator = object.AddComponent<game::LevelGenerator>();
    const LevelSettings& ranges = settings.Level;
    generator.SurfaceSize = ranges.SurfaceSize.Pair();
    generator.NumPlanets = ranges.NumPlanets.Pair();
    generator.NumBlackHole = ranges.NumBlackHole.Pair();
    generator.NumCollectibles = ranges.NumCollectibles.Pair();
    generator.MinMissilePosition = ranges.MinMissilePosition.Pair();
    generator.MaxMissilePosition = ranges.MaxMissilePosition.Pair();
    // The field is sized from the view of the play shot.
    generator.PlayOrthographicSize = OrthographicSizeOfShot(settings.Camera.PlayShotWidth);

    // The braces make a list of one: there is a single pickup template, while the planets, black
    // holes, missiles and pirates come as lists of their own.
    generator.CollectibleTemplate = {&AddPickupTemplate(library, settings.Pickups)};
    const FieldTemplates field = AddFieldTemplates(library, settings.Field);
    generator.PlanetTemplate = field.Planets;
    generator.BlackHoleTemplate = field.BlackHoles;
    const OpponentTemplates opponents = AddOpponentTemplates(library, settings.Opponents, settings.Ship);
    // The missiles are in level order, 1 to 3, as their builder returns them, so the list is
    // handed over whole and unsorted.
    generator.MissileTemplate = opponents.Missiles;
    generator.EnemyTemplate = opponents.Pirates;

    generator.PlanetsParent = &scene.CreateObject("Planets", &level).GetTransform();
    generator.BlackHoleParent = &scene.CreateObject("BlackHoles", &level).GetTransform();
    generator.CollectiblesParent = &scene.CreateObject("Collectibles", &level).GetTransform();
    return generator;
}

} // namespace

GameScene BuildGameScene(engine::Scene& scene)
{
    // The settings may be gone once the inner call returns, so a template's builder function that
    // runs later needs its own copy of what it reads from them.
    return BuildGameScene(scene, SceneSettings::Load());
}

GameScene BuildGameScene(engine::Scene& scene, const SceneSettings& settings)
{
    // The run's shared state came with the scene's services (AddSceneServices).
    game::GameSession::Of(scene);
    // The scene owns the library from here on. Its templates are handed around as plain pointers,
    // to the level generator, the managers and the returned struct, so the library must stay in
    // the scene while they are in use.
    TemplateLibrary& library = scene.AddService(std::make_unique<TemplateLibrary>());
    GameScene game;
    game.Templates = &library;

    _buildSoundManager(scene);
    scene.CreateObject("SlowSystem").AddComponent<game::SimpleSlowSystem>();
    game.Services = &scene.CreateObject("GameServices").AddComponent<game::GameServices>();
    game.Services->AllShipSprites = settings.Ship.Skins;

    engine::Transform& level = scene.CreateObject("Level").GetTransform();
    game.Tower = &BuildTower(scene, settings.Field, &level);
    game.LevelGenerator = &_buildLevelGenerator(scene, library, settings, level);
    game.SpaceShip = &BuildPlayerShip(scene, settings.Ship, SceneClips::Load("Flame"), nullptr);
    BuildBoosterEffects(*game.SpaceShip, settings.Boosters);
    // Needs the finished ship: the rig snaps to the ship's transform as it is built, and the
    // backdrop below takes the same target from the rig.
    game.Camera = &BuildCameraRig(scene, settings.Camera, game.SpaceShip->GetTransform());
    BuildBackdrop(scene, settings, *game.Camera);

    auto& collectibles = scene.CreateObject("CollectibleManager").AddComponent<game::CollectibleManager>();
    auto& missiles = scene.CreateObject("EnemiesSpawnServices").AddComponent<game::EnemiesSpawnServices>();
    auto& pirates = scene.CreateObject("PirateManager").AddComponent<game::PirateManager>();
    pirates.ObstacleRadius = ObstacleRadii(settings.Field, settings.Opponents);
    auto& markers = BuildMarkersServices(scene, library);
    auto& explosions = scene.CreateObject("ExplosionSpawnServices").AddComponent<game::FxSpawnServices>();
    engine::GameObject& ads = scene.CreateObject("Ads");
    auto& adsManager = ads.AddComponent<game::AdsManager>();
    adsManager.AdsController = &ads.AddComponent<game::AdsController>();
    explosions.Template = &AddExplosionTemplate(library, settings.Explosion);
    // The skin count sizes the shop. It comes from the same list that GameServices was given
    // above, and the two must stay in step.
    const PanelTemplates panels = AddPanelTemplates(library, settings.Hud, settings.Ship.Skins.size());

    // The panels are made as children of the game controller, so it sits in the UI; it is
    // linked before it wakes, when it publishes the ship.
    engine::UiCanvas* canvas = scene.Service<engine::UiCanvas>();
    // A missing canvas does not stop the build: the controller then has no parent, the pause card
    // is left out and PauseCard stays null in the result.
    if (!canvas)
        engine::Log::Warning("[GameScene] No UI canvas in the scene: the panels are made but not drawn");
    engine::GameObject& controller =
        scene.CreateObject("GameManager", canvas ? &canvas->Root().GetTransform() : nullptr);
    controller.SetActive(false);
    auto& manager = controller.AddComponent<game::GameManager>();
    manager.SpaceShip = game.SpaceShip;
    manager.TourControlTransform = &game.Tower->GetTransform();
    manager.LevelGenerator = game.LevelGenerator;
    manager.ExplosionSpawnServices = &explosions;
    manager.EnemiesSpawnServices = &missiles;
    manager.MarkersServices = &markers;
    manager.CollectibleManager = &collectibles;
    manager.PirateManager = &pirates;
    manager.AdsManager = &adsManager;
    manager.RootUiGroup = &controller.AddComponent<engine::UiGroup>();
    manager.TutorialTemplate = panels.Tutorial;
    manager.LoseUIControllerTemplate = panels.Lose;
    manager.WinUIControllerTemplate = panels.Win;
    manager.HomeUIControllerTemplate = panels.Home;
    manager.TopIGControllerTemplate = panels.TopIG;
    manager.GameMessageTemplate = panels.GameMessage;
    manager.LoginUIControllerTemplate = panels.Login;
    manager.InGameMsgTemplate = panels.InGameMsg;
    // The controller wakes here, so its links have to be set before this line. A new manager or
    // panel template for it belongs above, not below.
    controller.SetActive(true);
    game.GameManager = &manager;

    // The pause card comes after the game controller, so that it covers every panel.
    if (canvas)
    {
        engine::GameObject& pause =
            scene.Instantiate(AddPauseTemplate(library), &canvas->Root().GetTransform());
        pause.SetActive(false);
        // The pause template must carry its PauseCard on the root, as the pointer found here is
        // used straight away.
        game.PauseCard = pause.GetComponent<game::PauseCard>();
        // Going home from the pause card gives the level up through the controller. No handle to
        // the connection is kept here, so the controller has to live as long as the card can
        // signal.
        game.PauseCard->SignalHome.Connect(&manager, &game::GameManager::AbandonLevel).Release();
    }
    game.Ghost = &BuildGhostShip(scene, settings.Ship);
    return game;
}

} // namespace scene
