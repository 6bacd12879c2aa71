// The level generator on a headless scene with physics and a navigation surface, fed with
// small templates: field size, placement rules, slot kinds, dormant missiles and pirates,
// the seeded order of draws and the refill of the shared lists.
#include "game/world/LevelGenerator.h"
#include "game/session/GameSession.h"
#include "scene/SceneServices.h"

#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavigationSurface.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/flow/GameManager.h"
#include "game/opponents/MissileControllerV2.h"
#include "game/opponents/SimpleAgentScript.h"
#include "game/pickups/Collectible.h"
#include "game/ship/SpaceShipBase.h"
#include "game/ship/SpaceShipController.h"
#include "game/world/LevelObjectDisplayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace
{

using game::LevelGenerator;
using game::LevelObjectTypeEnum;
using game::MinMaxPair;

// Gives a template its kind. The type is captured by value, so the builder can run long after this
// call has returned, once for every object made from the template.
engine::Template::Builder Tagged(LevelObjectTypeEnum type)
{
    return [type](engine::GameObject& root) { root.AddComponent<game::LevelObjectDisplayer>().Type = type; };
}

// A generator whose planet, black hole and pickup counts start at zero, so a test raises only the
// ones it is about. The templates are declared before the scene and therefore outlive it, along
// with the generator that points to them.
class LevelGeneratorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Log::SetEcho(false);
        engine::Log::ResetCounts();
        // A fixed seed makes every layout repeatable; tests that look at several layouts seed
        // again themselves.
        engine::Random::Seed(1234);
        surface = services.Navigation;

        engine::GameObject& level = scene.CreateObject("Level");
        engine::GameObject& object = scene.CreateObject("LevelGenerator", &level.GetTransform());
        generator = &object.AddComponent<LevelGenerator>();
        generator->CollectiblesParent = &scene.CreateObject("Collectibles").GetTransform();
        // A pair with equal ends pins the draw to one value. Most tests set their counts this way,
        // so the expected numbers are exact.
        generator->SurfaceSize = {10, 10};
        generator->NumPlanets = {0, 0};
        generator->NumBlackHole = {0, 0};
        generator->NumCollectibles = {0, 0};
        generator->CollectibleTemplate = {&pickup};
        // Two planet templates of different kinds, so a slot's kind shows which one was drawn.
        generator->PlanetTemplate = {&planet, &rock};
        generator->BlackHoleTemplate = {&blackHole};
        // The position in this list is the missile level: the first entry serves level 1 and the
        // third level 3.
        generator->MissileTemplate = {&missile1, &missile2, &missile3};
        generator->EnemyTemplate = {&pirate};
        Subscriptions.Add(generator->SignalIsInited.Connect([this] { ++inited; }));

        // Percentages: 100 leaves the surface size and the planet count as they are, 50 halves
        // them.
        record.MapSize = {100, 100};
    }
    void TearDown() override { engine::Log::SetEcho(true); }

    static engine::Template Missile(const std::string& name)
    {
        return engine::Template(
            name, [](engine::GameObject& root) { root.AddComponent<game::MissileControllerV2>(); });
    }

    // The box of 30 by 40 units around the ship's start that planets and black holes must leave
    // free. The lower edges belong to it, the upper ones do not.
    static bool InStartZone(glm::vec3 p) { return p.x >= -15 && p.x < 15 && p.y >= -20 && p.y < 20; }

    engine::Template pickup{"Collectible", [](engine::GameObject& root) {
                                root.AddComponent<engine::CircleCollider>(1.0f).SetIsTrigger(true);
                                root.AddComponent<game::Collectible>();
                            }};
    engine::Template planet{"Planet", Tagged(LevelObjectTypeEnum::PLANET_1)};
    engine::Template rock{"Rock2", Tagged(LevelObjectTypeEnum::ROCK_2)};
    engine::Template blackHole{"BlackHole", Tagged(LevelObjectTypeEnum::BLACKHOLE_1)};
    // Has neither a kind nor a controller, so it stands for a template that is wrong for whichever
    // list it is put in.
    engine::Template untagged{"Untagged", [](engine::GameObject&) {}};
    engine::Template missile1 = Missile("Missile1");
    engine::Template missile2 = Missile("Missile2");
    engine::Template missile3 = Missile("Missile3");
    engine::Template pirate{"Pirate",
                            [](engine::GameObject& root) { root.AddComponent<game::SimpleAgentScript>(); }};

    engine::Scene scene;
    engine::Loop loop{scene};
    // Initialised after the scene and the loop it is built from, and before the session reference
    // below, which is taken out of it. Changing the order of these members would break that chain.
    const scene::SceneServices services = scene::AddSceneServices(scene, loop, {}, {});
    game::GameSession& Session = *services.Session; // a fresh run for every test
    engine::NavigationSurface* surface = nullptr;
    LevelGenerator* generator = nullptr;
    game::DifficultyData record;
    int inited = 0;
    engine::Connections Subscriptions; // what the test listens to
};

TEST_F(LevelGeneratorTest, FieldOfMapSize100AndSurface10SpansTwoHundredUnits)
{
    // Only planets and pickups are asked for, so the slot count below is the number of planets
    // alone.
    generator->NumCollectibles = {8, 8};
    generator->NumPlanets = {6, 6};
    generator->Init(record);

    // A surface of 10 times the play shot size of 20 gives 200 units, centred on the origin.
    EXPECT_EQ(LevelGenerator::BOUNDS().Min(), glm::vec3(-100, -100, 0));
    EXPECT_EQ(LevelGenerator::BOUNDS().Max(), glm::vec3(100, 100, 0));
    EXPECT_TRUE(surface->IsBuilt());
    EXPECT_EQ(surface->Centre(), glm::vec2(0, 0));
    EXPECT_EQ(surface->Size(), glm::vec2(200, 200));

    ASSERT_EQ(generator->AllCollectible().size(), 8u);
    ASSERT_EQ(generator->ObjToManageVisiblePos().size(), 6u);
    for (game::Collectible* collectible : generator->AllCollectible())
    {
        const glm::vec3 p = collectible->GetTransform().Position();
        // The placement area stops 45 units short of the field's edge: 100 - 45 = 55.
        EXPECT_LE(std::abs(p.x), 55.0f);
        EXPECT_LE(std::abs(p.y), 55.0f);
        EXPECT_EQ(p.z, 0.0f);
        // Pickups are made but left inactive; Init does not show them.
        EXPECT_FALSE(collectible->Object().ActiveSelf());
        EXPECT_EQ(collectible->GetTransform().Parent(), generator->CollectiblesParent);
    }
    for (glm::vec3 p : generator->ObjToManageVisiblePos())
    {
        EXPECT_LE(std::abs(p.x), 55.0f);
        EXPECT_LE(std::abs(p.y), 55.0f);
    }
    EXPECT_TRUE(generator->IsInitialized());
    EXPECT_EQ(inited, 1);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::WARNING), 0u);
}

TEST_F(LevelGeneratorTest, MapSizeScalesSurfaceAndPlanetsButNotBlackHoles)
{
    // s = int(0.5 * 20) = 10 keeps the field at 200; planets int(0.5 * 9) = 4; black holes 3.
    record.MapSize = {50, 50};
    generator->SurfaceSize = {20, 20};
    generator->NumPlanets = {9, 9};
    generator->NumBlackHole = {3, 3};
    generator->Init(record);

    EXPECT_EQ(LevelGenerator::BOUNDS().Max(), glm::vec3(100, 100, 0));
    const auto& types = generator->ObjToManageVisibleType();
    // Four planets and three black holes. Scaled like the planets, the black holes would have come
    // to int(0.5 * 3) = 1.
    ASSERT_EQ(types.size(), 7u);
    EXPECT_EQ(std::count(types.begin(), types.end(), LevelObjectTypeEnum::BLACKHOLE_1), 3);
}

TEST_F(LevelGeneratorTest, SlotKindFollowsItsIndexAndTheTemplateDrawn)
{
    generator->NumPlanets = {3, 3};
    generator->NumBlackHole = {2, 2};
    const std::size_t objectsBefore = scene.ObjectCount();
    // Several seeds, so that the random choice between the planet and the rock gets a chance to
    // vary while the order of the slots must not.
    for (int seed = 0; seed < 10; ++seed)
    {
        engine::Random::Seed(seed);
        generator->Init(record);
        const auto& types = generator->ObjToManageVisibleType();
        ASSERT_EQ(types.size(), 5u) << "seed " << seed;
        // Planet slots come first and black holes follow, so the index alone tells which list a
        // slot was drawn from.
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(types[i] == LevelObjectTypeEnum::PLANET_1 || types[i] == LevelObjectTypeEnum::ROCK_2)
                << "seed " << seed << " slot " << i;
        EXPECT_EQ(types[3], LevelObjectTypeEnum::BLACKHOLE_1);
        EXPECT_EQ(types[4], LevelObjectTypeEnum::BLACKHOLE_1);
    }
    // Planets and black holes are only recorded: no object is left in the scene for them.
    scene.FlushDestroyed();
    EXPECT_EQ(scene.ObjectCount(), objectsBefore);
}

TEST_F(LevelGeneratorTest, TemplateWithoutKindLeavesNoSlot)
{
    // Two ways to end up without a slot: a template whose object carries no kind, and a list with
    // no template at all. Neither keeps Init from finishing and raising its signal.
    generator->PlanetTemplate = {&untagged};
    generator->BlackHoleTemplate = {};
    generator->NumPlanets = {3, 3};
    generator->NumBlackHole = {2, 2};
    generator->Init(record);

    EXPECT_TRUE(generator->ObjToManageVisiblePos().empty());
    EXPECT_EQ(inited, 1);
}

TEST_F(LevelGeneratorTest, MissilesTakeTheirLevelTemplateInOrderAndPiratesTheirSpeed)
{
    record.MissileLevel1 = {2, 2};
    record.MissileLevel2 = {1, 1};
    record.MissileLevel3 = {0, 0};
    record.SpeedMissiles = {150, 150};
    record.NbPiratesShips = {3, 3};
    record.SpeedPirateShips = {80, 80};
    generator->Init(record);

    const auto& missiles = generator->AllMissiles();
    ASSERT_EQ(missiles.size(), 3u);
    // Missiles are made level by level, so the list is sorted by level: two of level 1, then one
    // of level 2. Level 3 asks for none.
    const char* names[] = {"Missile1", "Missile1", "Missile2"};
    for (std::size_t i = 0; i < missiles.size(); ++i)
    {
        EXPECT_EQ(missiles[i]->Object().Name(), names[i]);
        EXPECT_FALSE(missiles[i]->Object().ActiveSelf());
        // The record gives speeds in percent: 150 becomes the factor 1.5, as 80 becomes 0.8 for
        // the pirates.
        EXPECT_FLOAT_EQ(missiles[i]->DifficultySpeed(), 1.5f);
        // Made beside the generator, under its parent.
        EXPECT_EQ(missiles[i]->GetTransform().Parent(), generator->GetTransform().Parent());
    }
    const auto& pirates = generator->AllPirates();
    ASSERT_EQ(pirates.size(), 3u);
    for (game::SimpleAgentScript* agent : pirates)
    {
        EXPECT_FALSE(agent->Object().ActiveSelf());
        EXPECT_FLOAT_EQ(agent->DifficultySpeed(), 0.8f);
    }
}

TEST_F(LevelGeneratorTest, ShipThrustFollowsTheLevelSpeed)
{
    record.SpeedPlayer = {150, 150};
    generator->Init(record);
    EXPECT_FLOAT_EQ(game::SpaceShipController::M_CURRENT_SPEED(),
                    game::SpaceShipController::M_INITIAL_SPEED * 1.5f);
    // The second level must start again from the initial speed. Had the factor been applied to the
    // current value, 100 percent would have left it at 1.5 times.
    record.SpeedPlayer = {100, 100};
    generator->Init(record);
    EXPECT_FLOAT_EQ(game::SpaceShipController::M_CURRENT_SPEED(), game::SpaceShipController::M_INITIAL_SPEED);
}

TEST_F(LevelGeneratorTest, OpponentTemplateWithoutItsControllerIsDestroyedAndNotCounted)
{
    // Level 3 now points to an object without a missile controller. Its two missiles are dropped
    // while the level 1 missile is kept, which leaves the count of one expected below.
    generator->MissileTemplate = {&missile1, &missile2, &untagged};
    generator->EnemyTemplate = {&untagged};
    record.MissileLevel1 = {1, 1};
    record.MissileLevel3 = {2, 2};
    record.NbPiratesShips = {2, 2};
    generator->Init(record);

    EXPECT_EQ(generator->AllMissiles().size(), 1u);
    EXPECT_TRUE(generator->AllPirates().empty());
    // The rejected objects are only marked for destruction, so they can be looked up by name until
    // the flush.
    scene.FlushDestroyed();
    EXPECT_EQ(scene.Find("Untagged"), nullptr);
}

TEST_F(LevelGeneratorTest, PlacedItemsKeepTheirDistancesAndStayOutOfTheStartZone)
{
    generator->NumCollectibles = {10, 10};
    generator->NumPlanets = {12, 12};
    generator->NumBlackHole = {3, 3};
    // The distances are the least the rules ask, not more: over the seeds some pair comes
    // within a few units of its limit, and the field is used out to its edge.
    float closestSlots = 1e9f, closestPickups = 1e9f, closestPickupToSlot = 1e9f, farthest = 0.0f;
    for (int seed = 0; seed < 20; ++seed)
    {
        engine::Random::Seed(seed);
        generator->Init(record);
        const auto& slots = generator->ObjToManageVisiblePos();
        // An empty layout would pass all the distance checks below without testing anything; the
        // same holds for the pickups.
        ASSERT_FALSE(slots.empty());
        for (std::size_t i = 0; i < slots.size(); ++i)
        {
            EXPECT_FALSE(InStartZone(slots[i])) << "seed " << seed << " slot " << i;
            // Follows the largest single coordinate and not the distance from the centre, because
            // the placement area is a square.
            farthest = std::max({farthest, std::abs(slots[i].x), std::abs(slots[i].y)});
            for (std::size_t j = i + 1; j < slots.size(); ++j)
            {
                // Counts for all slots alike, planets and black holes, so no two of them come
                // closer than 15.
                EXPECT_GE(glm::distance(slots[i], slots[j]), 15.0f) << "seed " << seed;
                closestSlots = std::min(closestSlots, glm::distance(slots[i], slots[j]));
            }
        }
        const auto& pickups = generator->AllCollectible();
        ASSERT_FALSE(pickups.empty());
        for (std::size_t i = 0; i < pickups.size(); ++i)
        {
            const glm::vec3 p = pickups[i]->GetTransform().Position();
            // Pickups only keep 10 units from the origin. Unlike the slots they may lie inside the
            // start zone, for example at (12, 0).
            EXPECT_GE(glm::length(p), 10.0f) << "seed " << seed;
            EXPECT_LE(std::max(std::abs(p.x), std::abs(p.y)), 55.0f) << "seed " << seed;
            farthest = std::max({farthest, std::abs(p.x), std::abs(p.y)});
            for (std::size_t j = i + 1; j < pickups.size(); ++j)
            {
                const float apart = glm::distance(p, pickups[j]->GetTransform().Position());
                EXPECT_GE(apart, 10.0f) << "seed " << seed;
                closestPickups = std::min(closestPickups, apart);
            }
            // Planets keep 15 from every pickup placed before them.
            for (glm::vec3 slot : slots)
            {
                EXPECT_GE(glm::distance(p, slot), 15.0f) << "seed " << seed;
                closestPickupToSlot = std::min(closestPickupToSlot, glm::distance(p, slot));
            }
        }
    }
    // The limits are 10, 15 and 15. Over the 20 seeds the closest pair of each sort must come
    // within one unit of its limit, and some item must lie beyond 54 of the possible 55. A
    // stricter distance or a smaller area would fail here.
    EXPECT_LT(closestPickups, 11.0f);
    EXPECT_LT(closestSlots, 16.0f);
    EXPECT_LT(closestPickupToSlot, 16.0f);
    EXPECT_GT(farthest, 54.0f);
}

TEST_F(LevelGeneratorTest, DrawsFollowTheLevelOrder)
{
    // These ranges have different ends, so the value drawn makes a difference and a change in the
    // order of draws shows up in the result.
    record.SpeedPlayer = {90, 110};
    record.MapSize = {100, 101};
    generator->SurfaceSize = {10, 11};
    generator->NumPlanets = {1, 4};
    generator->NumBlackHole = {0, 3};
    generator->NumCollectibles = {3, 7};
    engine::Random::Seed(99);
    generator->Init(record);

    // The same seed again, followed by the draws Init is expected to make, one by one. A draw
    // added, left out or moved inside Init would shift all those after it.
    engine::Random::Seed(99);
    engine::Random::Range(90, 110);  // ship speed
    engine::Random::Range(100, 101); // map size
    engine::Random::Range(10, 11);   // surface
    const int planets = engine::Random::Range(1, 4);
    const int blackHoles = engine::Random::Range(0, 3);
    const int pickups = engine::Random::Range(3, 7);
    // The limit of 55 belongs to a surface of 10, so the seed has to draw 10 above. A surface of
    // 11 would give 110 - 45 = 65 and other coordinates.
    const float x = engine::Random::Range(-55.0f, 55.0f);
    const float y = engine::Random::Range(-55.0f, 55.0f);

    ASSERT_EQ(generator->AllCollectible().size(), static_cast<std::size_t>(pickups));
    // Holds only because everything asked for finds a place with this seed; on a crowded field the
    // list would be shorter.
    EXPECT_EQ(generator->ObjToManageVisiblePos().size(), static_cast<std::size_t>(planets + blackHoles));
    // The first pickup stands on the first point drawn (it cannot be within 10 of the
    // origin for this seed, or it would be the second).
    ASSERT_GE(glm::length(glm::vec2(x, y)), 10.0f);
    EXPECT_EQ(generator->AllCollectible()[0]->GetTransform().Position(), glm::vec3(x, y, 0));
}

TEST_F(LevelGeneratorTest, CrowdedFieldStopsPlacingButCompletes)
{
    // s = 7, the smallest field with room for boxes: a 140-unit field whose placement
    // area is 50 x 50; far more pickups and planets than fit 10 and 15 apart.
    generator->SurfaceSize = {7, 7};
    generator->NumCollectibles = {60, 60};
    generator->NumPlanets = {60, 60};
    // Missiles need no place on the field, so both must still be made after the placement has
    // given up.
    record.MissileLevel1 = {2, 2};
    generator->Init(record);

    // Pickups are placed before the planets, so some are certain to fit, while 60 of either
    // cannot.
    EXPECT_GT(generator->AllCollectible().size(), 0u);
    EXPECT_LT(generator->AllCollectible().size(), 60u);
    EXPECT_LT(generator->ObjToManageVisiblePos().size(), 60u);
    EXPECT_EQ(generator->AllMissiles().size(), 2u);
    EXPECT_EQ(inited, 1);
    EXPECT_TRUE(generator->IsInitialized());
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::WARNING), 0u); // placement gives up silently
}

TEST_F(LevelGeneratorTest, CrowdedFieldPlacesWhatFitsThenStops)
{
    // A 120-unit field: placement area 30 x 30. Forty pickups 10 apart cannot all fit.
    generator->SurfaceSize = {6, 6};
    // The area reaches 60 - 45 = 15 units to each side. A square grid 10 apart has just 4 x 4 = 16
    // points there, far fewer than 40.
    generator->NumCollectibles = {40, 40};
    for (int seed = 0; seed < 5; ++seed)
    {
        engine::Random::Seed(seed);
        // Set back for each seed, so the check below shows that every Init raises its signal
        // exactly once.
        inited = 0;
        generator->Init(record);
        const std::size_t placed = generator->AllCollectible().size();
        EXPECT_GT(placed, 0u);
        EXPECT_LT(placed, 40u);
        EXPECT_EQ(inited, 1);
    }
}

TEST_F(LevelGeneratorTest, FieldWithoutRoomForABoxIsRaisedToTheSmallestThatHasOneInOneLine)
{
    struct Case
    {
        int map;
        int surface;
        float ortho;
        float width; // the fewest whole play shots reaching 20 units past the edge (45) each side
    };
    // A map of 0 (no field at all), 80 units, and exactly 90 (twice the edge): no room.
    for (Case c : {Case{0, 10, 20.0f, 140.0f}, Case{100, 4, 20.0f, 140.0f}, Case{100, 4, 22.5f, 135.0f}})
    {
        SCOPED_TRACE(c.map);
        engine::Log::ResetCounts();
        inited = 0;
        record.MapSize = {c.map, c.map};
        generator->SurfaceSize = {c.surface, c.surface};
        generator->PlayOrthographicSize = c.ortho;
        generator->NumCollectibles = {1, 1};
        record.NbPiratesShips = {1, 1};
        generator->Init(record);

        EXPECT_FLOAT_EQ(LevelGenerator::BOUNDS().Size().x, c.width);
        // Stops here if there is no box, since the next line reads the first one.
        ASSERT_EQ(generator->AllCollectible().size(), 1u) << "a level without a box never ends";
        const glm::vec3 box = generator->AllCollectible()[0]->GetTransform().Position();
        // The area inside the raised field: 140 / 2 - 45 = 25 units to each side, or 22.5 for the
        // 135-unit field. The small addition allows for float rounding.
        EXPECT_LT(std::abs(box.x), c.width / 2 - LevelGenerator::MAP_EDGE + 1e-3f);
        EXPECT_EQ(generator->AllPirates().size(), 1u);
        EXPECT_EQ(inited, 1);
        // Raising the field is reported, but only once for each Init, however many sizes depend on
        // it.
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::WARNING), 1u);
    }
}

TEST_F(LevelGeneratorTest, FieldSizeComesFromThePlayShotNotTheLiveCamera)
{
    generator->PlayOrthographicSize = 30.0f;
    generator->Init(record);
    // 10 x 30 = 300 units, so 150 to each side, and the navigation surface has to grow with the
    // field.
    EXPECT_EQ(LevelGenerator::BOUNDS().Max(), glm::vec3(150, 150, 0));
    EXPECT_EQ(surface->Size(), glm::vec2(300, 300));
}

TEST_F(LevelGeneratorTest, SecondInitRefillsTheSameListsWithTheNewLevelOnly)
{
    generator->NumCollectibles = {6, 6};
    generator->NumPlanets = {5, 5};
    record.MissileLevel1 = {3, 3};
    record.NbPiratesShips = {2, 2};
    generator->Init(record);

    // References, not copies: other code may hold on to these lists across levels, so a second
    // Init has to refill the same vectors.
    std::vector<game::Collectible*>& pickups = generator->AllCollectible();
    std::vector<game::MissileControllerV2*>& missiles = generator->AllMissiles();
    std::vector<game::SimpleAgentScript*>& pirates = generator->AllPirates();
    // The addresses are noted now, because the second Init empties the lists and the old objects
    // could no longer be reached through them.
    std::vector<engine::GameObject*> oldObjects;
    for (game::Collectible* c : pickups)
        oldObjects.push_back(&c->Object());
    for (game::MissileControllerV2* m : missiles)
        oldObjects.push_back(&m->Object());
    for (game::SimpleAgentScript* p : pirates)
        oldObjects.push_back(&p->Object());

    generator->NumCollectibles = {4, 4};
    generator->NumPlanets = {2, 2};
    record.MissileLevel1 = {1, 1};
    record.NbPiratesShips = {1, 1};
    generator->Init(record);

    EXPECT_EQ(&generator->AllCollectible(), &pickups);
    EXPECT_EQ(&generator->AllMissiles(), &missiles);
    EXPECT_EQ(&generator->AllPirates(), &pirates);
    EXPECT_EQ(pickups.size(), 4u);
    EXPECT_EQ(missiles.size(), 1u);
    EXPECT_EQ(pirates.size(), 1u);
    EXPECT_EQ(generator->ObjToManageVisiblePos().size(), 2u);
    // The old objects are marked as destroyed but not yet flushed, which is why they can still be
    // asked here. The scene must not be flushed before this loop.
    for (engine::GameObject* old : oldObjects)
        EXPECT_TRUE(old->IsDestroyed());
    for (game::Collectible* c : pickups)
        EXPECT_FALSE(c->Object().IsDestroyed());
    EXPECT_EQ(inited, 2);
}

TEST_F(LevelGeneratorTest, RestartEmptiesTheSharedListsInPlace)
{
    generator->NumCollectibles = {3, 3};
    generator->NumPlanets = {3, 3};
    generator->Init(record);
    // Taken before the restart, to show that this very list is emptied and not replaced by a new
    // one.
    std::vector<game::Collectible*>& pickups = generator->AllCollectible();

    generator->Restart();

    EXPECT_TRUE(pickups.empty());
    EXPECT_TRUE(generator->ObjToManageVisiblePos().empty());
    EXPECT_TRUE(generator->ObjToManageVisibleType().empty());
    // After a restart the generator counts as not initialised until the next Init.
    EXPECT_FALSE(generator->IsInitialized());
}

TEST_F(LevelGeneratorTest, SpaceShipIsTakenFromTheGameControllerOnceAndKept)
{
    // With no ship in the session the answer is null, and that null is not kept: the next call
    // looks again and finds the ship.
    EXPECT_EQ(generator->SpaceShip(), nullptr);
    engine::GameObject& ship = scene.CreateObject("SpaceShip");
    Session.SpaceShip = &ship.AddComponent<game::SpaceShipBase>();
    EXPECT_EQ(generator->SpaceShip(), &ship.GetTransform());
    // The transform found the first time is remembered, so clearing the session does not change
    // the answer.
    Session.SpaceShip = nullptr;
    EXPECT_EQ(generator->SpaceShip(), &ship.GetTransform());
}

TEST_F(LevelGeneratorTest, SlotWhoseKindLostItsTemplateIsLoggedOnceAndStaysHidden)
{
    generator->NumPlanets = {6, 6};
    // With the rock as the only template, all slots are recorded as ROCK_2, whatever is drawn.
    generator->PlanetTemplate = {&rock};
    generator->Init(record);
    engine::GameObject& ship = scene.CreateObject("SpaceShip");
    Session.SpaceShip = &ship.AddComponent<game::SpaceShipBase>();
    generator->PlanetTemplate = {&planet}; // no ROCK_2 template left to stream the slots with
    engine::Log::ResetCounts();
    // Clears what Init has left marked for destruction, so the object count taken next is a steady
    // one to compare with.
    scene.FlushDestroyed();
    const std::size_t objectsBefore = scene.ObjectCount();
    for (const glm::vec3& slot : generator->ObjToManageVisiblePos())
    {
        // Puts the ship right on the slot, where the slot's object would have to be shown.
        ship.GetTransform().SetPosition(slot);
        generator->ForceLateUpdate();
        // The second update on the same slot would report the missing template again if nothing
        // remembered it.
        generator->ForceLateUpdate();
    }
    // Each slot gets two updates with the ship on it, yet there is one error in all: it is
    // reported once for the kind, not for each slot or update.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 1u);
    EXPECT_EQ(engine::Log::LastLine(), "Impossible to create/get the gameobject type:ROCK_2");
    // An object made to find out a template's kind is only marked for destruction, so it has to be
    // flushed before the counts can agree.
    scene.FlushDestroyed(); // the look-up of the new template's kind
    EXPECT_EQ(scene.ObjectCount(), objectsBefore);
}

} // namespace
