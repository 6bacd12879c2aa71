// The game's scene as built for play: every link the game classes read is filled, each
// template makes what the game expects of it, and a level started from the scene plays:
// the HUD shows the goal, the ship picks a box up and saves it at the tower, an explosion
// frees its pool copy by itself.
#include "GameSceneFixture.h"
#include "game/core/GameState.h"

#include "game/markers/Marker.h"

#include "game/markers/MarkersServices.h"

#include "scene/SceneSettings.h"
#include "scene/TemplateLibrary.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/CameraFollow.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiText.h"
#include "game/camera/SimpleCameraZoom.h"
#include "game/effects/FxSpawnServices.h"
#include "game/messages/GameMessageDisplayer.h"
#include "game/messages/InGameMessage.h"
#include "game/messages/TutoUIController.h"
#include "game/opponents/MissileControllerV2.h"
#include "game/opponents/SimpleAgentScript.h"
#include "game/pickups/Collectible.h"
#include "game/pickups/CollectibleCollectedDisplayer.h"
#include "game/pickups/CollectibleContainerDisplayer.h"
#include "game/screens/HomeUIController.h"
#include "game/screens/LoginUIController.h"
#include "game/screens/LoseUIController.h"
#include "game/screens/TopIGController.h"
#include "game/screens/WinUIController.h"
#include "game/services/AdsManager.h"
#include "game/services/GameServices.h"
#include "game/ship/SpaceShipBase.h"
#include "game/ship/SpaceShipController.h"
#include "game/ship/TrailRotateManager.h"
#include "game/world/LevelGenerator.h"
#include "game/world/LevelObjectDisplayer.h"

#include <string>

namespace
{

using game::LevelObjectTypeEnum;

class GameSceneTest : public GameSceneFixture
{
protected:
    // A copy of a template, made out of the way and swept at the end of the frame.
    engine::GameObject& Make(const engine::Template* blueprint)
    {
        EXPECT_NE(blueprint, nullptr);
        engine::GameObject& object = m_scene->Instantiate(*blueprint, nullptr, {500.0f, 500.0f, 0.0f});
        m_scene->Destroy(object);
        return object;
    }

    // The level's live pickup of this kind, or null.
    game::Collectible* LivePickup(LevelObjectTypeEnum type) const
    {
        for (game::Collectible* pickup : m_game.LevelGenerator->AllCollectible())
            if (pickup->Object().ActiveInHierarchy() && pickup->Type == type)
                return pickup;
        return nullptr;
    }

    // Puts the ship at a point of the field and lets one physics step report its contacts.
    void FlyShipTo(glm::vec3 position)
    {
        m_game.SpaceShip->GetTransform().SetPosition(position);
        Frames(2);
    }
};

TEST_F(GameSceneTest, ShipCarriesItsLinksAndBothContactWords)
{
    game::SpaceShipBase& ship = *m_game.SpaceShip;
    // Missiles and black holes look for "SpaceShip", pickups and planet zones for "Main":
    // the one object that carries the ship's trigger and its body answers to both.
    const std::string& name = ship.Object().Name();
    EXPECT_NE(name.find("SpaceShip"), std::string::npos);
    EXPECT_NE(name.find("Main"), std::string::npos);
    EXPECT_EQ(game::GameManager::SPACESHIP(), &ship);

    ASSERT_NE(ship.SpaceShipSprite, nullptr);
    ASSERT_NE(ship.SpaceShipShadowSprite, nullptr);
    ASSERT_NE(ship.SpaceShipController, nullptr);
    ASSERT_NE(ship.BoosterEffectManager, nullptr);
    ASSERT_NE(ship.MotorFx, nullptr);
    EXPECT_EQ(ship.SpaceShipSprite->Art, "ship/skin-01.svg");

    const game::SpaceShipController& controller = *ship.SpaceShipController;
    ASSERT_NE(controller.SpaceShipRb, nullptr);
    EXPECT_EQ(&controller.SpaceShipRb->Object(), &ship.Object());
    EXPECT_TRUE(controller.SpaceShipRb->FreezeRotation());
    EXPECT_FALSE(controller.SpaceShipRb->IsKinematic());
    EXPECT_EQ(controller.SpaceShipShadow, ship.SpaceShipShadowSprite);
    ASSERT_NE(controller.TrailManager, nullptr);
    EXPECT_NE(controller.TrailManager->TrailLeft, nullptr);
    EXPECT_NE(controller.TrailManager->TrailRight, nullptr);
    // The shadow's rest place is its holder's: the controller slides it from (0, 0).
    EXPECT_EQ(controller.SpaceShipShadow->GetTransform().LocalPosition(), glm::vec3(0.0f));
}

TEST_F(GameSceneTest, GameControllerAndServicesHaveEveryLink)
{
    const game::GameManager& manager = *m_game.GameManager;
    EXPECT_EQ(game::GameManager::Instance(), &manager);
    EXPECT_EQ(manager.SpaceShip, m_game.SpaceShip);
    EXPECT_EQ(manager.TourControlTransform, &m_game.Tower->GetTransform());
    EXPECT_EQ(manager.LevelGenerator, m_game.LevelGenerator);
    EXPECT_NE(manager.ExplosionSpawnServices, nullptr);
    EXPECT_NE(manager.EnemiesSpawnServices, nullptr);
    EXPECT_NE(manager.MarkersServices, nullptr);
    EXPECT_NE(manager.CollectibleManager, nullptr);
    EXPECT_NE(manager.PirateManager, nullptr);
    EXPECT_NE(manager.RootUiGroup, nullptr);
    ASSERT_NE(manager.AdsManager, nullptr);
    EXPECT_NE(manager.AdsManager->AdsController, nullptr);
    for (const engine::Template* blueprint :
         {manager.TutorialTemplate, manager.LoseUIControllerTemplate, manager.WinUIControllerTemplate,
          manager.HomeUIControllerTemplate, manager.TopIGControllerTemplate, manager.GameMessageTemplate,
          manager.InGameMsgTemplate})
        EXPECT_NE(blueprint, nullptr);
    // The fixture's development start leaves the login screen out; the scene has one.
    EXPECT_NE(m_game.Templates->Find("LoginUIController"), nullptr);
    // Panels are made under the game controller, so it must sit in the UI.
    EXPECT_TRUE(manager.GetTransform().IsChildOf(m_canvas->Root().GetTransform()));

    ASSERT_NE(m_game.Services, nullptr);
    EXPECT_EQ(m_game.Services->AllShipSprites.size(), 8u);
    ASSERT_NE(m_game.Camera, nullptr);
    EXPECT_EQ(m_game.Camera->Target, &m_game.SpaceShip->GetTransform());
    const auto* zoom = m_game.Camera->Object().GetComponent<game::SimpleCameraZoom>();
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->VirtualCameraZoom, m_game.Camera);
    EXPECT_FLOAT_EQ(zoom->ZoomMaxAmplitude, scene::SceneSettings{}.Camera.PlayShotWidth);
    EXPECT_FLOAT_EQ(zoom->ZoomMinAmplitude, scene::SceneSettings{}.Camera.CloseUpShotWidth);
}

TEST_F(GameSceneTest, LevelGeneratorHasItsRangesAndTaggedTemplates)
{
    const game::LevelGenerator& generator = *m_game.LevelGenerator;
    EXPECT_GE(generator.NumCollectibles.Min, 3);
    EXPECT_LT(generator.MinMissilePosition.Max, 0); // one side of the ship, then the other
    EXPECT_GT(generator.MaxMissilePosition.Min, 0);
    EXPECT_NE(generator.PlanetsParent, nullptr);
    EXPECT_NE(generator.BlackHoleParent, nullptr);
    EXPECT_NE(generator.CollectiblesParent, nullptr);

    ASSERT_EQ(generator.CollectibleTemplate.size(), 1u);
    engine::GameObject& pickup = Make(generator.CollectibleTemplate.front());
    EXPECT_NE(pickup.Name().find("Collectible"), std::string::npos);
    const auto* collectible = pickup.GetComponent<game::Collectible>();
    ASSERT_NE(collectible, nullptr);
    EXPECT_NE(collectible->Img, nullptr);
    for (const std::string* art : {&collectible->SpriteCollectibleBoxe, &collectible->SpriteBoosterShield,
                                   &collectible->SpriteBoosterSpeedUp, &collectible->SpriteBoosterIEM})
        EXPECT_FALSE(art->empty());

    // Every kind of scenery is there to be streamed: the planet and the four rocks, the black hole.
    std::vector<LevelObjectTypeEnum> kinds;
    for (const engine::Template* blueprint : generator.PlanetTemplate)
        if (const auto* tag = Make(blueprint).GetComponent<game::LevelObjectDisplayer>())
            kinds.push_back(tag->Type);
    for (LevelObjectTypeEnum kind :
         {LevelObjectTypeEnum::PLANET_1, LevelObjectTypeEnum::ROCK_1, LevelObjectTypeEnum::ROCK_2,
          LevelObjectTypeEnum::ROCK_3, LevelObjectTypeEnum::ROCK_4})
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << static_cast<int>(kind);
    ASSERT_EQ(generator.BlackHoleTemplate.size(), 1u);
    const auto* hole = Make(generator.BlackHoleTemplate.front()).GetComponent<game::LevelObjectDisplayer>();
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->Type, LevelObjectTypeEnum::BLACKHOLE_1);

    ASSERT_EQ(generator.MissileTemplate.size(), 3u);
    for (const engine::Template* blueprint : generator.MissileTemplate)
    {
        engine::GameObject& missile = Make(blueprint);
        EXPECT_NE(missile.GetComponent<game::MissileControllerV2>(), nullptr);
        EXPECT_NE(missile.Name().find("Missile"), std::string::npos);
        EXPECT_NE(missile.Name().find("DestCollider"), std::string::npos);
    }
    ASSERT_FALSE(generator.EnemyTemplate.empty());
    for (const engine::Template* blueprint : generator.EnemyTemplate)
    {
        engine::GameObject& pirate = Make(blueprint);
        EXPECT_NE(pirate.GetComponent<game::SimpleAgentScript>(), nullptr);
        EXPECT_NE(pirate.Name().find("Pirate"), std::string::npos);
        // A pirate is no player ship to the black holes.
        EXPECT_EQ(pirate.Name().find("SpaceShip"), std::string::npos);
    }
}

TEST_F(GameSceneTest, HudTemplateHasItsTextsSlotsAndStates)
{
    Frames(1); // the services' start: the labels are read in the current language
    engine::GameObject& panel = Make(m_game.GameManager->TopIGControllerTemplate);
    const auto* hud = panel.GetComponent<game::TopIGController>();
    ASSERT_NE(hud, nullptr);
    EXPECT_NE(hud->TxtScore, nullptr);
    EXPECT_NE(hud->TxtObjectif, nullptr);
    EXPECT_NE(hud->TxtCargo, nullptr);
    EXPECT_NE(hud->Rect, nullptr);
    ASSERT_NE(hud->Animator, nullptr);
    EXPECT_TRUE(hud->Animator->HasState("Play"));
    EXPECT_TRUE(hud->Animator->HasState("Hide"));
    ASSERT_NE(hud->CollectibleContainerDisplayer, nullptr);
    const auto& slots = hud->CollectibleContainerDisplayer->AllBoxes;
    EXPECT_EQ(static_cast<int>(slots.size()), scene::SceneSettings{}.Hud.CargoSlots);
    for (const game::CollectibleCollectedDisplayer* slot : slots)
    {
        ASSERT_NE(slot->Animator, nullptr);
        EXPECT_TRUE(slot->Animator->HasState("Collect"));
        EXPECT_TRUE(slot->Animator->HasState("Drop"));
    }
}

// Every other panel makes its screen's component with the animator its flow plays.
TEST_F(GameSceneTest, EveryPanelTemplateMakesItsPanel)
{
    Frames(1);
    const game::GameManager& manager = *m_game.GameManager;
    struct Case
    {
        const engine::Template* Blueprint;
        std::vector<const char*> States;
        engine::Animator* (*AnimatorOf)(engine::GameObject&);
    };
    const Case cases[] = {
        {m_game.Templates->Find("LoginUIController"),
         {"Play", "Hide"},
         [](engine::GameObject& o) { return o.GetComponent<game::LoginUIController>()->Animator; }},
        {manager.HomeUIControllerTemplate,
         {"Play", "Hide"},
         [](engine::GameObject& o) { return o.GetComponent<game::HomeUIController>()->Animator; }},
        {manager.LoseUIControllerTemplate,
         {"Play", "Hide"},
         [](engine::GameObject& o) { return o.GetComponent<game::LoseUIController>()->Animator; }},
        {manager.WinUIControllerTemplate,
         {"Play", "Hide"},
         [](engine::GameObject& o) { return o.GetComponent<game::WinUIController>()->Animator; }},
        {manager.GameMessageTemplate,
         {"Play", "Hide"},
         [](engine::GameObject& o) { return o.GetComponent<game::GameMessageDisplayer>()->Animator; }},
        {manager.TutorialTemplate,
         {"IDLE", "START", "SHOW_INSTRUCTION", "HIDE_INSTRUCTION", "SHOW_COMMAND", "HIDE_COMMAND", "END"},
         [](engine::GameObject& o) { return o.GetComponent<game::TutoUIController>()->Animator; }},
        {manager.InGameMsgTemplate,
         {"Show"},
         [](engine::GameObject& o) { return o.GetComponent<game::InGameMessage>()->Animator; }},
    };
    for (const Case& c : cases)
    {
        ASSERT_NE(c.Blueprint, nullptr);
        engine::GameObject& panel = Make(c.Blueprint);
        const engine::Animator* animator = c.AnimatorOf(panel);
        ASSERT_NE(animator, nullptr) << c.Blueprint->Name();
        for (const char* state : c.States)
            EXPECT_TRUE(animator->HasState(state)) << c.Blueprint->Name() << " " << state;
    }
    const auto* briefing = Make(manager.GameMessageTemplate).GetComponent<game::GameMessageDisplayer>();
    EXPECT_NE(briefing->TxtMessage, nullptr);
    const auto* tutorial = Make(manager.TutorialTemplate).GetComponent<game::TutoUIController>();
    EXPECT_NE(tutorial->TxtInstruction, nullptr);
    EXPECT_NE(tutorial->TxtTapLeft, nullptr);
    EXPECT_NE(tutorial->TxtTapRight, nullptr);
}

TEST_F(GameSceneTest, LevelStartsWithTheGoalOnTheHudAndOneLiveBox)
{
    ASSERT_TRUE(StartLevel(6)); // past the briefings: play begins at once
    EXPECT_EQ(game::GameManager::STATE(), game::GameState::PLAYING);
    const game::TopIGController* hud = m_game.GameManager->TopIGController();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->TxtScore->Text, "0/" + std::to_string(m_game.GameManager->CurrentGoal()));
    EXPECT_FALSE(hud->TxtObjectif->Text.empty());
    EXPECT_FALSE(hud->TxtCargo->Text.empty());
    EXPECT_GE(m_game.LevelGenerator->AllCollectible().size(), 3u);
    EXPECT_NE(LivePickup(LevelObjectTypeEnum::COLLECTIBLE), nullptr);

    // The ship is pushed forward from the tower at the centre.
    const float startY = m_game.SpaceShip->GetTransform().Position().y;
    Frames(30);
    EXPECT_GT(m_game.SpaceShip->GetTransform().Position().y, startY + 1.0f);
}

// A level started straight after another, with no home screen between (as the development
// start's tap does), follows no object of the last level: every marker that follows
// something follows a live object of the new field.
TEST_F(GameSceneTest, ALevelStartedStraightAfterAnotherFollowsNothingOfTheLast)
{
    ASSERT_TRUE(StartLevel(6));
    Frames(5);
    const game::MarkersServices* markers = m_game.GameManager->MarkersServices;
    ASSERT_FALSE(markers->ListMarker().empty()); // the live box is marked
    ASSERT_TRUE(StartLevel(6));
    // Checked before the frame's sweep frees the last level's objects.
    for (const game::Marker* marker : markers->ListMarker())
        if (marker->IsActivated())
        {
            ASSERT_NE(marker->FollowObject(), nullptr);
            EXPECT_FALSE(marker->FollowObject()->Owner().IsDestroyed());
        }
    Frames(30);
    EXPECT_EQ(game::GameManager::STATE(), game::GameState::PLAYING);
}

// The smallest field, the first level's, still holds the pickups the collectible manager
// needs at once: a live box, a live booster and the box being replaced.
TEST_F(GameSceneTest, SmallestFieldHoldsThreePickups)
{
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        ASSERT_TRUE(StartLevel(0));
        EXPECT_GE(m_game.LevelGenerator->AllCollectible().size(), 3u) << "attempt " << attempt;
    }
}

TEST_F(GameSceneTest, ShipPicksABoxUpAndSavesItAtTheTower)
{
    ASSERT_TRUE(StartLevel(6));
    game::Collectible* box = LivePickup(LevelObjectTypeEnum::COLLECTIBLE);
    ASSERT_NE(box, nullptr);

    FlyShipTo(box->GetTransform().Position());
    EXPECT_EQ(m_game.GameManager->CurrentItemsOnBoard(), 1);
    EXPECT_FALSE(box->Object().ActiveSelf());
    EXPECT_NE(LivePickup(LevelObjectTypeEnum::COLLECTIBLE), nullptr); // its replacement
    const game::TopIGController* hud = m_game.GameManager->TopIGController();
    EXPECT_EQ(hud->CollectibleContainerDisplayer->NumCollected(), 1);

    FlyShipTo(m_game.Tower->GetTransform().Position());
    EXPECT_EQ(m_game.GameManager->NumCollected(), 1);
    EXPECT_EQ(m_game.GameManager->CurrentItemsOnBoard(), 0);
    EXPECT_EQ(hud->TxtScore->Text, "1/" + std::to_string(m_game.GameManager->CurrentGoal()));
}

TEST_F(GameSceneTest, ExplosionFreesItsPoolCopyWhenItHasPlayed)
{
    Frames(1);
    game::FxSpawnServices& pool = *m_game.GameManager->ExplosionSpawnServices;
    m_game.GameManager->PlayExplosionFx({3.0f, 4.0f});
    ASSERT_EQ(pool.Objects().size(), 1u);
    engine::GameObject& copy = *pool.Objects().front();
    EXPECT_TRUE(copy.ActiveSelf());
    EXPECT_EQ(copy.GetTransform().Position(), glm::vec3(3.0f, 4.0f, 0.0f));

    Frames(120); // two seconds: longer than the smoke lives
    EXPECT_FALSE(copy.ActiveSelf());
    m_game.GameManager->PlayExplosionFx({0.0f, 0.0f});
    EXPECT_EQ(pool.Objects().size(), 1u);
    EXPECT_TRUE(copy.ActiveSelf());
}

} // namespace
