// The game's scene drawn headless, as the app draws it: the world through the main camera,
// then the UI over it, saved as a PNG at the reference size and at half of it (written to
// the test's temporary folder, to look at).
#include "RenderedSceneFixture.h"

#include "engine/core/Random.h"

#include "engine/render/CameraFollow.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/UiCanvas.h"
#include "game/camera/SimpleCameraZoom.h"
#include "game/messages/GameMessageDisplayer.h"
#include "game/messages/InGameMessage.h"
#include "game/messages/TutoUIController.h"
#include "game/pickups/Collectible.h"
#include "game/pickups/CollectibleContainerDisplayer.h"
#include "game/screens/HomeUIController.h"
#include "game/screens/LoginUIController.h"
#include "game/screens/LoseUIController.h"
#include "game/screens/TopIGController.h"
#include "game/screens/WinUIController.h"
#include "game/services/GameServices.h"
#include "game/ship/SpaceShipBase.h"
#include "game/ship/SpaceShipController.h"
#include "game/text/LocaliseConstants.h"
#include "game/world/LevelGenerator.h"
#include "scene/TemplateLibrary.h"

#include <filesystem>
#include <string>

namespace
{

class GameSceneRenderTest : public RenderedSceneFixture
{
protected:
    std::string ScreenshotPath(const char* what) const
    {
        return RenderedSceneFixture::ScreenshotPath("game-scene", what);
    }

    game::Collectible* LiveBox() const
    {
        for (game::Collectible* pickup : m_game.LevelGenerator->AllCollectible())
            if (pickup->Object().ActiveInHierarchy() &&
                pickup->Type == game::LevelObjectTypeEnum::COLLECTIBLE)
                return pickup;
        return nullptr;
    }
};

TEST_P(GameSceneRenderTest, LevelInPlayDrawsTheShipTheFieldAndTheHud)
{
    ASSERT_TRUE(StartLevel(6));
    // One box on board, so that the cargo row shows a full slot, and the radio line about
    // it played out; then the ship just off the tower with the next box ahead of it.
    game::Collectible* box = LiveBox();
    ASSERT_NE(box, nullptr);
    m_game.SpaceShip->GetTransform().SetPosition(box->GetTransform().Position());
    Frames(2);
    ASSERT_EQ(m_game.GameManager->CurrentItemsOnBoard(), 1);
    Frames(200);
    LiveBox()->GetTransform().SetPosition({5.0f, 14.0f, 0.0f});
    m_game.SpaceShip->GetTransform().SetPosition({0.0f, 4.0f, 0.0f});
    // A finger on the right half: the ship banks right, its trails grow.
    const glm::vec2 right(m_input->ScreenSize().x * 0.8f, m_input->ScreenSize().y * 0.6f);
    m_input->InjectTouch(0, right, engine::TouchPhase::BEGAN);
    Frames(30);

    const std::string path = ScreenshotPath("play");
    ASSERT_TRUE(Screenshot(path));
    EXPECT_TRUE(std::filesystem::exists(path));
    // The tower (zone and picture), the ship (picture, shadow, flame) and a box at least.
    EXPECT_GE(m_world->LastDrawnCount(), 6u);
}

TEST_P(GameSceneRenderTest, HomeScreenOverTheCloseUpOfTheShip)
{
    Frames(1);
    Session().ActiveZoom = true; // as going home asks
    game::HomeUIController* home = m_game.GameManager->HomeUIController();
    ASSERT_NE(home, nullptr);
    home->Init();
    Frames(40);
    EXPECT_FLOAT_EQ(m_game.Camera->ShotWidth, scene::SceneSettings{}.Camera.CloseUpShotWidth);
    ASSERT_TRUE(Screenshot(ScreenshotPath("home")));
}

// Each screen in turn over the play view, shown as the game shows it, once its entry has
// played.
TEST_P(GameSceneRenderTest, EveryScreenDrawsOverThePlayView)
{
    ASSERT_TRUE(StartLevel(6));
    const game::GameManager& manager = *m_game.GameManager;
    struct Screen
    {
        const char* Name;
        const engine::Template* Blueprint;
        void (*Show)(engine::GameObject&);
    };
    const Screen screens[] = {
        {"login", m_game.Templates->Find("LoginUIController"),
         [](engine::GameObject& o) { o.GetComponent<game::LoginUIController>()->Init(); }},
        {"lose", manager.LoseUIControllerTemplate,
         [](engine::GameObject& o) { o.GetComponent<game::LoseUIController>()->Show(); }},
        {"win", manager.WinUIControllerTemplate,
         [](engine::GameObject& o) { o.GetComponent<game::WinUIController>()->Show(); }},
        {"briefing", manager.GameMessageTemplate,
         [](engine::GameObject& o) {
             o.GetComponent<game::GameMessageDisplayer>()->Init(
                 game::GameServices::Localise(game::GameSession::Current(),
                                              game::LocaliseConstants::COLLECT) +
                 " 7 <sprite index=3>");
         }},
        {"tutorial", manager.TutorialTemplate,
         [](engine::GameObject& o) { o.GetComponent<game::TutoUIController>()->Init(); }},
        {"radio", manager.InGameMsgTemplate,
         [](engine::GameObject& o) {
             o.GetComponent<game::InGameMessage>()->Show(game::InGameMessageType::PLAYER_GET_ITEM);
         }},
    };
    for (const Screen& screen : screens)
    {
        ASSERT_NE(screen.Blueprint, nullptr) << screen.Name;
        engine::GameObject& panel =
            m_scene->Instantiate(*screen.Blueprint, &m_game.GameManager->GetTransform());
        screen.Show(panel);
        Frames(45);
        EXPECT_TRUE(Screenshot(ScreenshotPath(screen.Name))) << screen.Name;
        m_scene->Destroy(panel);
        Frames(1);
    }
}

// The field's dangers and the boosters as the player sees them, each on a fresh level
// with the ship in open space: the shield's bubble, the pulse at half its growth, a planet
// zone's close-up, a radio line with its speaker, and a black hole pulling the ship.
TEST_P(GameSceneRenderTest, BoostersFieldAndRadioDrawInPlay)
{
    struct Shot
    {
        const char* Name;
        void (*Stage)(scene::GameScene&, engine::Scene&);
        int Frames;
    };
    constexpr std::uint64_t M_FIELD_SEED = 3; // a field of level 6 with a planet among its slots
    const Shot shots[] = {
        {"shield",
         [](scene::GameScene& game, engine::Scene&) {
             game.SpaceShip->ActiveBooster(game::LevelObjectTypeEnum::BOOSTER_SHIELD);
         },
         30},
        {"pulse-half",
         [](scene::GameScene& game, engine::Scene&) {
             game.SpaceShip->ActiveBooster(game::LevelObjectTypeEnum::BOOSTER_IEM);
         },
         135}, // 2.25 s of the 4.5 s growth
        {"planet-zone",
         [](scene::GameScene& game, engine::Scene&) {
             game::LevelGenerator& generator = *game.LevelGenerator;
             const auto& kinds = generator.ObjToManageVisibleType();
             const auto planet = std::find(kinds.begin(), kinds.end(), game::LevelObjectTypeEnum::PLANET_1);
             ASSERT_NE(planet, kinds.end());
             const glm::vec3 centre =
                 generator.ObjToManageVisiblePos()[static_cast<std::size_t>(planet - kinds.begin())];
             engine::Transform& ship = game.SpaceShip->GetTransform();
             ship.SetPosition(centre + glm::vec3(30.0f, 0.0f, 0.0f));
             generator.ForceLateUpdate();
             float diameter = 0.0f;
             for (engine::Transform* child : generator.PlanetsParent->Children())
                 if (child->Position() == centre)
                     diameter = child->LossyScale().x;
             // Held still inside the zone, between the core and the zone's edge.
             game.SpaceShip->SpaceShipController->Stop();
             ship.SetPosition(centre + glm::vec3(0.0f, -0.7f * diameter, 0.0f));
         },
         40},
        {"radio",
         [](scene::GameScene& game, engine::Scene&) {
             game.GameManager->InGameMsg()->Show(game::InGameMessageType::DROP);
         },
         40},
        {"black-hole",
         [](scene::GameScene& game, engine::Scene& world) {
             world.Instantiate(*game.LevelGenerator->BlackHoleTemplate.front(), nullptr,
                               glm::vec3(1.5f, 5.0f, 0.0f));
         },
         34},
    };
    for (const Shot& shot : shots)
    {
        engine::Random::Seed(M_FIELD_SEED); // the same field for every shot, whatever came before
        ASSERT_TRUE(StartLevel(6));
        Frames(1);
        shot.Stage(m_game, *m_scene);
        Frames(shot.Frames);
        ASSERT_FALSE(m_game.SpaceShip->IsDead()) << shot.Name;
        ASSERT_TRUE(Screenshot(ScreenshotPath(shot.Name))) << shot.Name;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, GameSceneRenderTest,
                         ::testing::Values(glm::ivec2(1080, 1920), glm::ivec2(540, 960)),
                         [](const ::testing::TestParamInfo<glm::ivec2>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

} // namespace
