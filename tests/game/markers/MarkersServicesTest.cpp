// The screen-edge markers over a logic-only scene: the main camera on the ship at the
// origin showing 40 units of height on the 1080×1920 reference screen (48 overlay units
// per world unit), pickups as targets, the service with a small marker template. Covers
// where a marker sits and how big it is, the icons by kind, the pool's reuse, the tower's
// marker, the end of a level and Clear.
#include "game/markers/MarkersServices.h"
#include "game/core/GameState.h"
#include "game/session/GameSession.h"
#include "scene/SceneServices.h"
#include "support/LevelStateTestWriter.h"

#include "game/flow/GameManager.h"
#include "game/markers/Marker.h"
#include "game/opponents/MissileControllerV2.h"
#include "game/opponents/SimpleAgentScript.h"
#include "game/pickups/Collectible.h"
#include "game/ship/SpaceShipBase.h"
#include "game/world/LevelGenerator.h"

#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiImage.h"

#include <gtest/gtest.h>

#include <memory>

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace
{

using game::Collectible;
using game::GameManager;
using game::GameState;
using game::LevelObjectTypeEnum;
using game::Marker;
using game::MarkersServices;

constexpr float M_EPSILON = 1e-3f;

class MarkersServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Log::SetEcho(false);
        engine::Log::ResetCounts();
        game::LevelStateTestWriter::Of(Session).State = GameState::PLAYING;
        engine::GameObject& camera = scene.CreateObject("MainCamera");
        camera.AddComponent<engine::Camera>().OrthographicSize = 20.0f;
        ship = &scene.CreateObject("SpaceShip").GetTransform();
        tower = &scene.CreateObject("TourControl").GetTransform();
        markers = &scene.CreateObject("MarkersServices").AddComponent<MarkersServices>();
        markers->Template = &markerTemplate;
    }
    void TearDown() override { engine::Log::SetEcho(true); }

    Collectible& MakePickup(glm::vec3 position)
    {
        engine::GameObject& object = scene.CreateObject("Collectible" + std::to_string(pickups.size()));
        object.GetTransform().SetPosition(position);
        Collectible& pickup = object.AddComponent<Collectible>();
        pickups.push_back(&pickup);
        return pickup;
    }
    // A box at position with its marker, as the game controller gives one to a new box.
    Marker& MarkedBox(glm::vec3 position)
    {
        Collectible& box = MakePickup(position);
        markers->UpdateMarker(true, &box.GetTransform(), ship, LevelObjectTypeEnum::COLLECTIBLE);
        return *MarkerOf(box);
    }
    Marker* MarkerOf(const Collectible& pickup) const
    {
        for (Marker* marker : markers->ListMarker())
            if (marker->IsCollected(&pickup))
                return marker;
        return nullptr;
    }
    static engine::UiImage& Icon(const Marker& marker) { return *marker.ImgMarker; }

    // The marker's root with its Marker, the frame and the icon.
    engine::Template markerTemplate{
        "Marker", [](engine::GameObject& root) {
            engine::Scene& scene = root.GetScene();
            auto& frame = scene.CreateObject("Frame", &root.GetTransform()).AddComponent<engine::UiImage>();
            auto& icon = scene.CreateObject("Icon", &root.GetTransform()).AddComponent<engine::UiImage>();
            auto& marker = root.AddComponent<Marker>();
            marker.ImgMarker = &icon;
            marker.ImgFrame = &frame;
            marker.SpriteMarkerMissile = "missile.svg";
            marker.SpriteMarkerCollectable = "box.svg";
            marker.SpriteMarkerTourControl = "tower.svg";
            marker.SpriteBoosterShield = "shield.svg";
            marker.SpriteBoosterSpeedUp = "speed.svg";
            marker.SpriteBoosterIEM = "pulse.svg";
            marker.SpritePirate = "pirate.svg";
            marker.ColorMarkerMissile = {1.0f, 0.0f, 0.0f, 1.0f};
            marker.ColorMarkerCollectable = {1.0f, 1.0f, 0.0f, 1.0f};
            marker.ColorMarkerTourControl = {0.0f, 1.0f, 1.0f, 1.0f};
            marker.ColorBoosterShield = {0.0f, 0.0f, 1.0f, 1.0f};
            marker.ColorBoosterSpeedUp = {0.0f, 1.0f, 0.0f, 1.0f};
            marker.ColorBoosterIEM = {1.0f, 0.0f, 1.0f, 1.0f};
            marker.ColorPirate = {0.5f, 0.0f, 0.5f, 1.0f};
        }};
    engine::Scene scene;
    engine::Loop loop{scene};
    game::GameSession& Session =
        *scene::AddSceneServices(scene, loop, {}, {}).Session; // a fresh run for every test
    engine::Transform* ship = nullptr;
    engine::Transform* tower = nullptr;
    MarkersServices* markers = nullptr;
    std::vector<Collectible*> pickups;
};

// The marker sits where the target shows, pinned 62.5 in from the sides and the bottom
// and under the HUD strip at the top (1920 - 282.5), with its frame along the line from
// the ship to the target and the icon upright. It shows nothing while the target is on
// screen and grows to full size over the nominal size (250) beyond its border.
TEST_F(MarkersServicesTest, SitsOnTheEdgeTowardsItsTargetAndGrowsAsTheTargetLeavesTheScreen)
{
    struct Case
    {
        const char* Name;
        glm::vec3 Target;
        glm::vec2 Position;
        float Scale;
    };
    const Case cases[] = {
        {"on screen", {3.0f, 5.0f, 0.0f}, {684.0f, 1200.0f}, 0.0f},
        {"off the right edge", {40.0f, 0.0f, 0.0f}, {1017.5f, 960.0f}, 1.0f},
        {"off the left edge", {-40.0f, -2.0f, 0.0f}, {62.5f, 864.0f}, 1.0f},
        {"off the bottom edge", {1.0f, -60.0f, 0.0f}, {588.0f, 62.5f}, 1.0f},
        {"off the top edge", {-1.0f, 60.0f, 0.0f}, {492.0f, 1637.5f}, 1.0f},
        {"far to the upper left", {-100.0f, 100.0f, 0.0f}, {62.5f, 1637.5f}, 1.0f},
        // 125 overlay units beyond the right border: half size.
        {"just off the right edge", {(1142.5f - 540.0f) / 48.0f, 0.0f, 0.0f}, {1017.5f, 960.0f}, 0.5f},
        // Under the HUD strip, 62.5 above the top border: a quarter size.
        {"under the HUD strip", {0.0f, (1700.0f - 960.0f) / 48.0f, 0.0f}, {540.0f, 1637.5f}, 0.25f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Marker& marker = MarkedBox(c.Target);
        markers->ForceUpdate();

        const engine::Transform& transform = marker.GetTransform();
        EXPECT_TRUE(marker.IsActivated());
        EXPECT_TRUE(marker.Object().ActiveSelf());
        EXPECT_NEAR(transform.LocalPosition().x, c.Position.x, M_EPSILON);
        EXPECT_NEAR(transform.LocalPosition().y, c.Position.y, M_EPSILON);
        EXPECT_NEAR(transform.LocalScale().x, c.Scale, M_EPSILON);
        EXPECT_NEAR(transform.LocalScale().y, c.Scale, M_EPSILON);
        const glm::vec3 towards = glm::normalize(c.Target - ship->Position());
        EXPECT_NEAR(glm::dot(transform.Right(), towards), 1.0f, 1e-4f);
        EXPECT_NEAR(Icon(marker).GetTransform().AngleZ(), 0.0f, 1.0f);
        markers->DeactiveMarker(pickups.back());
    }
}

// The marker follows the ship's view: the same box is on screen once the ship and its
// camera have flown next to it.
TEST_F(MarkersServicesTest, FollowsTheViewAsTheShipMoves)
{
    Marker& marker = MarkedBox({60.0f, 0.0f, 0.0f});
    markers->ForceUpdate();
    ASSERT_NEAR(marker.GetTransform().LocalScale().x, 1.0f, M_EPSILON);

    engine::Camera::Main()->GetTransform().SetPosition({58.0f, 0.0f, 0.0f});
    ship->SetPosition({58.0f, 0.0f, 0.0f});
    markers->ForceUpdate();
    EXPECT_NEAR(marker.GetTransform().LocalScale().x, 0.0f, M_EPSILON);
    EXPECT_NEAR(marker.GetTransform().LocalPosition().x, 540.0f + 2.0f * 48.0f, M_EPSILON);
}

TEST_F(MarkersServicesTest, ShowsTheIconAndFrameColourOfItsKind)
{
    struct Case
    {
        LevelObjectTypeEnum Type;
        const char* Art;
        glm::vec4 Color;
    };
    const Case cases[] = {
        {LevelObjectTypeEnum::MISSILE, "missile.svg", {1.0f, 0.0f, 0.0f, 1.0f}},
        {LevelObjectTypeEnum::COLLECTIBLE, "box.svg", {1.0f, 1.0f, 0.0f, 1.0f}},
        {LevelObjectTypeEnum::TOUR_CONTROL, "tower.svg", {0.0f, 1.0f, 1.0f, 1.0f}},
        {LevelObjectTypeEnum::BOOSTER_SHIELD, "shield.svg", {0.0f, 0.0f, 1.0f, 1.0f}},
        {LevelObjectTypeEnum::BOOSTER_SPEED_UP, "speed.svg", {0.0f, 1.0f, 0.0f, 1.0f}},
        {LevelObjectTypeEnum::BOOSTER_IEM, "pulse.svg", {1.0f, 0.0f, 1.0f, 1.0f}},
        {LevelObjectTypeEnum::PIRATE, "pirate.svg", {0.5f, 0.0f, 0.5f, 1.0f}},
        // A scenery kind keeps what the marker showed last.
        {LevelObjectTypeEnum::PLANET_1, "pirate.svg", {0.5f, 0.0f, 0.5f, 1.0f}},
    };
    Collectible& pickup = MakePickup({40.0f, 0.0f, 0.0f});
    markers->UpdateMarker(true, &pickup.GetTransform(), ship, LevelObjectTypeEnum::COLLECTIBLE);
    Marker& marker = *MarkerOf(pickup);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.Type));
        marker.SetObjects(&pickup.GetTransform(), ship, c.Type);
        EXPECT_EQ(Icon(marker).ArtPath, c.Art);
        EXPECT_EQ(marker.ImgFrame->Color, c.Color);
    }
}

// Taking a box frees only its own marker, and the next pickup reuses that marker instead
// of making another; a call with active false takes a marker but leaves it free.
TEST_F(MarkersServicesTest, TakingAPickupFreesOnlyItsMarkerForTheNextOne)
{
    for (int i = 0; i < 4; ++i)
        MarkedBox({40.0f, 10.0f * static_cast<float>(i), 0.0f});
    ASSERT_EQ(markers->ListMarker().size(), 4u);
    Marker* taken = MarkerOf(*pickups[2]);

    markers->DeactiveMarker(pickups[2]);
    EXPECT_FALSE(taken->IsActivated());
    EXPECT_FALSE(taken->Object().ActiveSelf());
    EXPECT_EQ(taken->FollowObject(), nullptr);
    for (int i : {0, 1, 3})
        EXPECT_EQ(MarkerOf(*pickups[i])->FollowObject(), &pickups[i]->GetTransform()) << i;

    Marker& next = MarkedBox({-40.0f, 0.0f, 0.0f});
    EXPECT_EQ(&next, taken);
    EXPECT_EQ(markers->ListMarker().size(), 4u);

    // Nothing matches a pickup without a marker, nor an inactive call.
    markers->DeactiveMarker(&MakePickup({0.0f, 40.0f, 0.0f}));
    markers->UpdateMarker(false, &pickups.back()->GetTransform(), ship, LevelObjectTypeEnum::COLLECTIBLE);
    ASSERT_EQ(markers->ListMarker().size(), 5u);
    int attached = 0;
    for (Marker* marker : markers->ListMarker())
        attached += marker->IsActivated() ? 1 : 0;
    EXPECT_EQ(attached, 4);
    EXPECT_FALSE(markers->ListMarker().back()->Object().ActiveSelf());
}

// The game controller's calls for the tower: none at the level start, on while the ship
// carries boxes, off when they are saved; the tower's marker stays out of the pool.
TEST_F(MarkersServicesTest, TowerMarkerIsOnWhileTheShipCarriesBoxes)
{
    markers->UpdateTourControlMarker(false, nullptr, nullptr);
    Marker* marker = markers->TourControlMarker();
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(marker->IsActivated());
    EXPECT_FALSE(marker->Object().ActiveSelf());
    EXPECT_TRUE(markers->ListMarker().empty());
    markers->ForceUpdate(); // a free marker is left alone

    ship->SetPosition({0.0f, -50.0f, 0.0f});
    engine::Camera::Main()->GetTransform().SetPosition(ship->Position());
    markers->UpdateTourControlMarker(true, tower, ship);
    markers->ForceUpdate();
    EXPECT_EQ(markers->TourControlMarker(), marker);
    EXPECT_TRUE(marker->IsActivated());
    EXPECT_TRUE(marker->Object().ActiveSelf());
    EXPECT_EQ(marker->FollowObject(), tower);
    EXPECT_EQ(Icon(*marker).ArtPath, "tower.svg");
    EXPECT_NEAR(marker->GetTransform().LocalPosition().y, 1637.5f, M_EPSILON);
    EXPECT_NEAR(glm::dot(marker->GetTransform().Right(), glm::vec3(0, 1, 0)), 1.0f, 1e-4f);
    EXPECT_TRUE(markers->ListMarker().empty());

    markers->UpdateTourControlMarker(false, tower, ship);
    EXPECT_FALSE(marker->IsActivated());
    EXPECT_FALSE(marker->Object().ActiveSelf());
}

// When the level ends the markers switch off on their next placement.
TEST_F(MarkersServicesTest, MarkersSwitchOffWhenTheLevelIsOver)
{
    Marker& box = MarkedBox({40.0f, 0.0f, 0.0f});
    markers->UpdateTourControlMarker(true, tower, ship);
    game::LevelStateTestWriter::Of(Session).State = GameState::GAMEOVER;
    markers->ForceUpdate();
    EXPECT_FALSE(box.IsActivated());
    EXPECT_FALSE(box.Object().ActiveSelf());
    EXPECT_FALSE(markers->TourControlMarker()->IsActivated());
}

TEST_F(MarkersServicesTest, ClearDestroysEveryMarkerAndTheNextLevelMakesNewOnes)
{
    Marker& box = MarkedBox({40.0f, 0.0f, 0.0f});
    MarkedBox({-40.0f, 0.0f, 0.0f});
    markers->UpdateTourControlMarker(true, tower, ship);
    engine::GameObject* boxObject = &box.Object();
    engine::GameObject* towerObject = &markers->TourControlMarker()->Object();

    markers->Clear();
    EXPECT_TRUE(markers->ListMarker().empty());
    EXPECT_EQ(markers->TourControlMarker(), nullptr);
    EXPECT_TRUE(boxObject->IsDestroyed());
    EXPECT_TRUE(towerObject->IsDestroyed());
    EXPECT_FALSE(boxObject->ActiveInHierarchy());
    scene.FlushDestroyed();
    EXPECT_EQ(markers->GetTransform().ChildCount(), 0u);

    MarkedBox({0.0f, 40.0f, 0.0f});
    EXPECT_EQ(markers->ListMarker().size(), 1u);
    EXPECT_EQ(markers->GetTransform().ChildCount(), 1u);
}

// Dormant missiles wait in the level's pool where they were made, by the ship's start:
// they get no marker however close they are.
TEST_F(MarkersServicesTest, DormantMissilesGetNoMarker)
{
    auto& generator = scene.CreateObject("LevelGenerator").AddComponent<game::LevelGenerator>();
    engine::GameObject& missile = scene.CreateObject("Missile");
    generator.AllMissiles().push_back(&missile.AddComponent<game::MissileControllerV2>());
    missile.SetActive(false);
    Session.SpaceShip = &ship->Owner().AddComponent<game::SpaceShipBase>();
    markers->Init(&generator);

    markers->ForceLateUpdate();
    Session.SpaceShip = nullptr;
    EXPECT_TRUE(markers->ListMarker().empty());
    EXPECT_FALSE(generator.AllMissiles()[0]->HasMarker());
}

// A missile or a pirate in flight gets a marker once it is 50 units from the ship or
// closer, and keeps that one marker frame after frame: the pool does not grow.
TEST_F(MarkersServicesTest, AThreatWithinFiftyUnitsGetsOneMarkerAndKeepsIt)
{
    struct Case
    {
        const char* Name;
        bool Pirate; // else a missile
        float Distance;
        bool Marked;
    };
    const Case cases[] = {
        {"missile well within reach", false, 20.0f, true}, {"missile at exactly 50", false, 50.0f, true},
        {"missile just beyond 50", false, 50.05f, false},  {"pirate at exactly 50", true, 50.0f, true},
        {"pirate just beyond 50", true, 50.05f, false},
    };
    auto& generator = scene.CreateObject("LevelGenerator").AddComponent<game::LevelGenerator>();
    Session.SpaceShip = &ship->Owner().AddComponent<game::SpaceShipBase>();
    markers->Init(&generator);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        generator.AllMissiles().clear();
        generator.AllPirates().clear();
        markers->Clear();
        engine::GameObject& threat = scene.CreateObject(c.Name);
        // Along a diagonal, so that the distance is not one coordinate.
        threat.GetTransform().SetPosition(glm::vec3(0.6f, 0.8f, 0.0f) * c.Distance);
        bool (*hasMarker)(engine::GameObject&) = nullptr;
        if (c.Pirate)
        {
            auto& pirate = threat.AddComponent<game::SimpleAgentScript>();
            pirate.Init();
            generator.AllPirates().push_back(&pirate);
            hasMarker = [](engine::GameObject& o) {
                return o.GetComponent<game::SimpleAgentScript>()->HasMarker();
            };
        }
        else
        {
            auto& missile = threat.AddComponent<game::MissileControllerV2>();
            missile.Init();
            generator.AllMissiles().push_back(&missile);
            hasMarker = [](engine::GameObject& o) {
                return o.GetComponent<game::MissileControllerV2>()->HasMarker();
            };
        }

        for (int frame = 0; frame < 5; ++frame)
            markers->ForceLateUpdate();

        EXPECT_EQ(hasMarker(threat), c.Marked);
        ASSERT_EQ(markers->ListMarker().size(), c.Marked ? 1u : 0u);
        if (c.Marked)
        {
            EXPECT_EQ(markers->ListMarker()[0]->FollowObject(), &threat.GetTransform());
            EXPECT_TRUE(markers->ListMarker()[0]->IsActivated());
        }
        scene.Destroy(threat);
    }
    Session.SpaceShip = nullptr;
}

// A service without a usable template logs it once and gives no marker.
TEST_F(MarkersServicesTest, WithoutATemplateTargetsGetNoMarker)
{
    markers->Template = nullptr;
    Collectible& box = MakePickup({40.0f, 0.0f, 0.0f});
    markers->UpdateMarker(true, &box.GetTransform(), ship, LevelObjectTypeEnum::COLLECTIBLE);
    markers->UpdateMarker(true, &box.GetTransform(), ship, LevelObjectTypeEnum::COLLECTIBLE);
    markers->UpdateTourControlMarker(true, tower, ship);
    markers->ForceUpdate();
    markers->DeactiveMarker(&box);
    EXPECT_TRUE(markers->ListMarker().empty());
    EXPECT_EQ(markers->TourControlMarker(), nullptr);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::WARNING), 1u);
}

} // namespace
