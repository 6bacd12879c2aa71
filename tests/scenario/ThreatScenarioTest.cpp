// Missiles and pirates in the real scene, headless: a level of the hardest difficulty with
// its pools, its carved navigation mesh and its markers. The launch timers are held back
// so that each test flies only the threats it launches itself.
#include "GameSceneFixture.h"

#include "engine/navigation/NavigationSurface.h"
#include "game/core/GameState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavigationAgent.h"
#include "game/markers/Marker.h"
#include "game/markers/MarkersServices.h"
#include "game/opponents/EnemiesSpawnServices.h"
#include "game/opponents/LaunchPlacement.h"
#include "game/opponents/MissileControllerV2.h"
#include "game/opponents/PirateManager.h"
#include "game/opponents/SimpleAgentScript.h"
#include "game/pickups/Collectible.h"
#include "game/ship/SpaceShipBase.h"
#include "game/world/LevelGenerator.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

constexpr int M_HARDEST_LEVEL = 179;
// Nearly 28 hours at the lower end, against a longest single wait of 360 frames below.
constexpr game::MinMaxPair M_NEVER{100000000, 100000001}; // ms: a timer that does not fire in a test

class ThreatScenarioTest : public GameSceneFixture
{
protected:
    // The hardest level in play, with no launch of its own: missiles and pirates fly only
    // when a test launches them.
    void StartQuietLevel()
    {
        ASSERT_TRUE(StartLevel(M_HARDEST_LEVEL));
        ASSERT_EQ(game::GameManager::STATE(), game::GameState::PLAYING);
        game::DifficultyData quiet = m_game.GameManager->CurrentDifficulty();
        quiet.RespawnMissiles1 = quiet.RespawnMissiles2 = quiet.RespawnMissiles3 = M_NEVER;
        m_game.GameManager->EnemiesSpawnServices->Init(quiet, m_game.LevelGenerator->Threats());
        HoldPirates(quiet.NbPiratesShips);
        // Off the tower, which missiles blow up on, still inside the clear start zone.
        ShipTransform().SetPosition({8.0f, 8.0f, 0.0f});
        Frames(1);
    }

    // A direction from the ship along which, for `length` units, no planet, rock or black
    // hole slot of the field lies within 20 units (any kind of slot may be streamed in).
    glm::vec2 ClearWay(float length)
    {
        constexpr float M_CLEARANCE = 20.0f;
        const glm::vec2 ship = ShipAt();
        for (int turn = 0; turn < 16; ++turn)
        {
            const float angle = glm::radians(22.5f * static_cast<float>(turn));
            const glm::vec2 way(std::cos(angle), std::sin(angle));
            bool clear = true;
            for (const glm::vec3& slot : m_game.LevelGenerator->ObjToManageVisiblePos())
            {
                const glm::vec2 d = glm::vec2(slot) - ship;
                const float along = std::clamp(glm::dot(d, way), 0.0f, length);
                clear = clear && glm::distance(glm::vec2(slot), ship + way * along) > M_CLEARANCE;
            }
            if (clear)
                return way;
        }
        ADD_FAILURE() << "no clear way out of the ship in this field";
        return {1.0f, 0.0f};
    }

    // Pirates come at once, as many as `inFlight` draws, from now on.
    void LetPiratesIn(game::MinMaxPair inFlight)
    {
        game::DifficultyData difficulty = m_game.GameManager->CurrentDifficulty();
        difficulty.RespawnPirate = {0, 1};
        difficulty.NbPiratesShips = inFlight;
        Pirates().Init(difficulty, m_game.LevelGenerator->Threats());
    }
    void HoldPirates(game::MinMaxPair inFlight)
    {
        game::DifficultyData difficulty = m_game.GameManager->CurrentDifficulty();
        difficulty.RespawnPirate = M_NEVER;
        difficulty.NbPiratesShips = inFlight;
        Pirates().Init(difficulty, m_game.LevelGenerator->Threats());
    }

    // These accessors look the objects up on each call instead of keeping them, so they stay right
    // when a test starts the level again.
    game::PirateManager& Pirates() { return *m_game.GameManager->PirateManager; }
    game::MarkersServices& Markers() { return *m_game.GameManager->MarkersServices; }
    std::vector<game::MissileControllerV2*>& Missiles() { return m_game.LevelGenerator->AllMissiles(); }
    engine::Transform& ShipTransform() { return m_game.SpaceShip->GetTransform(); }
    glm::vec2 ShipAt() { return glm::vec2(ShipTransform().Position()); }

    // Finds the first dead missile of this kind, or null once they are all flying. A test uses
    // that null to end its loop when it empties the pool.
    game::MissileControllerV2* Dormant(game::MissileTypeEnum type)
    {
        for (game::MissileControllerV2* missile : Missiles())
            if (missile->MissileType == type && missile->IsDead())
                return missile;
        return nullptr;
    }
    // Launches a dormant missile of this kind at `at`, nose towards `facing`.
    game::MissileControllerV2& Launch(game::MissileTypeEnum type, glm::vec2 at, glm::vec2 facing)
    {
        game::MissileControllerV2* missile = Dormant(type);
        EXPECT_NE(missile, nullptr) << "no dormant missile of level " << static_cast<int>(type) + 1;
        // Position, then heading, then Init: the heading is taken from where the missile stands,
        // and the flight starts from both. Init also ends the dormant state, so the next call to
        // Dormant passes this missile over.
        missile->GetTransform().SetPosition(glm::vec3(at, 0.0f));
        game::FaceTowards(missile->GetTransform(), facing);
        missile->Init();
        return *missile;
    }

    // Returns the first active pickup of the plain collectible type, skipping other kinds in the
    // same list, or null if none is live.
    game::Collectible* LiveBox()
    {
        for (game::Collectible* collectible : m_game.LevelGenerator->AllCollectible())
            if (collectible->Object().ActiveInHierarchy() &&
                collectible->Type == game::LevelObjectTypeEnum::COLLECTIBLE)
                return collectible;
        return nullptr;
    }

    // Matches by the address of the transform, so it finds the marker of this very object. An
    // inactive marker does not count, even if it still points at the target.
    const game::Marker* MarkerOf(const engine::Transform& target)
    {
        for (const game::Marker* marker : Markers().ListMarker())
            if (marker->IsActivated() && marker->FollowObject() == &target)
                return marker;
        return nullptr;
    }

    // Checks the condition before each frame, so nothing runs if it already holds. The condition
    // may be called once more after it came true and must give the same answer again.
    template <typename Done> bool FramesUntil(Done done, int maxFrames)
    {
        for (int frame = 0; frame < maxFrames && !done(); ++frame)
            Frames(1);
        // Catches a condition met by the very last frame: with a limit of 5, it is tested up to
        // six times.
        return done();
    }
};

TEST_F(ThreatScenarioTest, EachMissileKindTurnsBackOntoTheShip)
{
    struct Flight
    {
        game::MissileTypeEnum Kind;
        float Speed = 0.0f; // as launched
        float TurnRate = 0.0f;
    };
    // Only the kind is given here; speed and turn rate are filled in during the flights and
    // compared once all three are done.
    Flight flights[] = {{game::MissileTypeEnum::MISSILE_TYPE_1},
                        {game::MissileTypeEnum::MISSILE_TYPE_2},
                        {game::MissileTypeEnum::MISSILE_TYPE_3}};
    for (Flight& flight : flights)
    {
        // A fresh level for each kind keeps the previous missile out of this flight. Only copied
        // numbers outlive a pass, not references to its missile.
        StartQuietLevel();
        // Launched ahead of the ship and to its side, nose away from it: it must turn back.
        const glm::vec2 ahead(ShipTransform().Up());
        const glm::vec2 side(ShipTransform().Right());
        // About 36 units from the ship. The nose points along ahead + side, some 169 degrees away
        // from the ship, so the missile must turn through nearly 160 degrees to pass the check
        // below.
        const glm::vec2 at = ShipAt() + ahead * 30.0f + side * 20.0f;
        game::MissileControllerV2& missile = Launch(flight.Kind, at, at + ahead + side);
        // Read before any frame runs, so that the kinds are compared at their launch speed.
        flight.Speed = missile.MovingSpeed();
        flight.TurnRate = missile.MaxTurnRate;
        const auto onTarget = [&] {
            const glm::vec2 nose(missile.GetTransform().Up());
            const glm::vec2 toShip = glm::normalize(ShipAt() - glm::vec2(missile.GetTransform().Position()));
            // Both vectors have length one, so their dot product is the cosine of the angle
            // between them. Above cos(10°), about 0.985, the nose is within 10 degrees of the
            // ship.
            return glm::dot(nose, toShip) > std::cos(glm::radians(10.0f));
        };
        EXPECT_TRUE(FramesUntil(onTarget, 60 * 6))
            << "level " << static_cast<int>(flight.Kind) + 1 << " never turned onto the ship";
        // Facing the ship is not enough: the missile must have come round without blowing up on
        // the way.
        EXPECT_FALSE(missile.IsDead());
    }
    // Three threat levels: each faster and sharper than the last.
    EXPECT_LT(flights[0].Speed, flights[1].Speed);
    EXPECT_LT(flights[1].Speed, flights[2].Speed);
    EXPECT_LT(flights[0].TurnRate, flights[1].TurnRate);
    EXPECT_LT(flights[1].TurnRate, flights[2].TurnRate);
}

TEST_F(ThreatScenarioTest, AMissileFlyingIntoABlackHoleIsHeldThereAndSwallowedAtItsCentre)
{
    // Each kind, homing on the ship across a black hole that lies on its way: straight
    // through the middle, and along a chord off to one side.
    struct Crossing
    {
        game::MissileTypeEnum Kind;
        float OffCentre; // how far the hole lies off the missile's line to the ship
    };
    const Crossing crossings[] = {{game::MissileTypeEnum::MISSILE_TYPE_1, 0.0f},
                                  {game::MissileTypeEnum::MISSILE_TYPE_3, 0.0f},
                                  {game::MissileTypeEnum::MISSILE_TYPE_2, 3.0f},
                                  {game::MissileTypeEnum::MISSILE_TYPE_3, 4.0f}};
    for (const Crossing& crossing : crossings)
    {
        SCOPED_TRACE("level " + std::to_string(static_cast<int>(crossing.Kind) + 1) + ", " +
                     std::to_string(crossing.OffCentre) + " off centre");
        StartQuietLevel();
        // Along a way with no planet or rock of the field beside it, so that only the hole
        // stands between the missile and the ship.
        const glm::vec2 way = ClearWay(45.0f);
        const glm::vec2 side(-way.y, way.x);
        const glm::vec2 centre = ShipAt() + way * 25.0f + side * crossing.OffCentre;
        engine::GameObject& hole = m_scene->Instantiate(*m_game.LevelGenerator->BlackHoleTemplate.front(),
                                                        nullptr, glm::vec3(centre, 0.0f));
        game::MissileControllerV2& missile = Launch(crossing.Kind, ShipAt() + way * 45.0f, ShipAt());
        glm::vec2 last(missile.GetTransform().Position());
        EXPECT_TRUE(FramesUntil(
            [&] {
                if (!missile.IsDead())
                    last = glm::vec2(missile.GetTransform().Position());
                return missile.IsDead();
            },
            60 * 10));
        EXPECT_LT(glm::distance(last, centre), 0.6f) << "it blew up away from the hole's centre";
        EXPECT_FALSE(m_game.SpaceShip->IsDead());
        m_scene->Destroy(hole);
    }
}

TEST_F(ThreatScenarioTest, AMissileOnTheShipKillsItStartsTheLoseAndEveryThreatBlowsUp)
{
    StartQuietLevel();
    LetPiratesIn({2, 3});
    Frames(3);
    ASSERT_EQ(Pirates().ActiveObject().size(), 2u);
    // The pointer is kept because the active list is expected to be empty later, when this pirate
    // is checked for death.
    game::SimpleAgentScript* pirate = Pirates().ActiveObject()[0];
    // Two more missiles far behind, and one straight ahead of the ship.
    game::MissileControllerV2& far1 =
        Launch(game::MissileTypeEnum::MISSILE_TYPE_2, ShipAt() + glm::vec2(60, 0), ShipAt());
    game::MissileControllerV2& far2 =
        Launch(game::MissileTypeEnum::MISSILE_TYPE_3, ShipAt() + glm::vec2(-60, 0), ShipAt());
    // Six units along the ship's nose, so this missile arrives well before the two launched from
    // 60 units away.
    const glm::vec2 ahead = ShipAt() + glm::vec2(ShipTransform().Up()) * 6.0f;
    game::MissileControllerV2& killer = Launch(game::MissileTypeEnum::MISSILE_TYPE_1, ahead, ShipAt());

    ASSERT_TRUE(FramesUntil([&] { return m_game.SpaceShip->IsDead(); }, 60));
    EXPECT_TRUE(killer.IsDead());
    EXPECT_FALSE(killer.Object().ActiveSelf());
    // Checked in the same frame as the death: the game must already be over, with no further step.
    EXPECT_EQ(game::GameManager::STATE(), game::GameState::GAMEOVER);
    EXPECT_TRUE(m_game.GameManager->Outcome().Ended);
    EXPECT_FALSE(m_game.GameManager->Outcome().Won);

    // The other threats get two more frames to blow up, since they need not go in the frame of the
    // ship's death.
    Frames(2);
    EXPECT_TRUE(far1.IsDead());
    EXPECT_TRUE(far2.IsDead());
    // The pirates' delay is still the {0, 1} ms set above, so an empty list also shows that no
    // replacement comes in after the loss.
    EXPECT_TRUE(Pirates().ActiveObject().empty());
    EXPECT_TRUE(pirate->IsDead());
    EXPECT_FALSE(pirate->Object().ActiveSelf());
}

TEST_F(ThreatScenarioTest, TwoMissilesThatMeetBothBlowUpAndGiveTheirMarkersBack)
{
    StartQuietLevel();
    // Beside the ship, within marker reach, nose to nose.
    const glm::vec2 middle = ShipAt() + glm::vec2(20.0f, 0.0f);
    // The two start 4 units apart, each aimed at the midpoint. That leaves one frame to gain
    // markers before they meet.
    game::MissileControllerV2& a =
        Launch(game::MissileTypeEnum::MISSILE_TYPE_1, middle + glm::vec2(0, 2.0f), middle);
    game::MissileControllerV2& b =
        Launch(game::MissileTypeEnum::MISSILE_TYPE_1, middle - glm::vec2(0, 2.0f), middle);
    Frames(1);
    ASSERT_TRUE(a.HasMarker() && b.HasMarker()) << "both came within marker reach";
    ASSERT_NE(MarkerOf(a.GetTransform()), nullptr);

    ASSERT_TRUE(FramesUntil([&] { return a.IsDead() && b.IsDead(); }, 30));
    EXPECT_FALSE(m_game.SpaceShip->IsDead());
    // One more frame lets the markers be given back before they are looked up.
    Frames(1);
    EXPECT_EQ(MarkerOf(a.GetTransform()), nullptr);
    EXPECT_EQ(MarkerOf(b.GetTransform()), nullptr);
    EXPECT_FALSE(a.HasMarker());
    EXPECT_FALSE(b.HasMarker());

    // Launched again, a missile gets one marker again, the freed one.
    const std::size_t pool = Markers().ListMarker().size();
    // Dormant returns the first dead missile of the kind, so this may be one of the two that just
    // blew up.
    game::MissileControllerV2& again =
        Launch(game::MissileTypeEnum::MISSILE_TYPE_1, middle, middle + glm::vec2(0, 5));
    Frames(1);
    EXPECT_NE(MarkerOf(again.GetTransform()), nullptr);
    // An unchanged list size proves that the marker was reused and not added.
    EXPECT_EQ(Markers().ListMarker().size(), pool);
}

TEST_F(ThreatScenarioTest, APirateFliesToTheBoxStealsItAndChasesTheNewOne)
{
    StartQuietLevel();
    game::Collectible* box = LiveBox();
    ASSERT_NE(box, nullptr);
    LetPiratesIn({1, 2});
    Frames(2); // at least one physics step
    ASSERT_EQ(Pirates().ActiveObject().size(), 1u);
    game::SimpleAgentScript& pirate = *Pirates().ActiveObject()[0];
    // The pirates' target is the same box that LiveBox finds first, which is why the steal can be
    // watched through `box`.
    EXPECT_EQ(pirate.Target(), &box->GetTransform());
    // Moved close to the box, but not on it: the crowd flies it the rest of the way.
    const glm::vec2 boxAt(box->GetTransform().Position());
    pirate.GetTransform().SetPosition(glm::vec3(boxAt + glm::vec2(8.0f, 0.0f), 0.0f));
    // A frame runs after the jump before the agent is asked whether it still stands on the mesh.
    Frames(1);
    ASSERT_TRUE(pirate.Agent->IsOnMesh());

    ASSERT_TRUE(FramesUntil([&] { return !box->Object().ActiveInHierarchy(); }, 60 * 5))
        << "the pirate never reached the box";
    // The next box and the new targets are only expected one frame after the theft.
    Frames(1);
    game::Collectible* next = LiveBox();
    ASSERT_NE(next, nullptr) << "a new box is made live";
    EXPECT_NE(next, box);
    // The manager's target and the pirate's own must both move on, or the pirate would keep flying
    // to a box that is gone.
    EXPECT_EQ(Pirates().Target(), &next->GetTransform());
    EXPECT_EQ(pirate.Target(), &next->GetTransform());
    EXPECT_FALSE(pirate.IsDead()) << "stealing is no death";
    // A stolen box must not be credited to the ship.
    EXPECT_EQ(m_game.GameManager->CurrentItemsOnBoard(), 0);
}

TEST_F(ThreatScenarioTest, APirateHitByAMissileDiesLosesItsMarkerAndIsReplacedNextStep)
{
    StartQuietLevel();
    LetPiratesIn({1, 2});
    Frames(2); // at least one physics step
    ASSERT_EQ(Pirates().ActiveObject().size(), 1u);
    game::SimpleAgentScript& pirate = *Pirates().ActiveObject()[0];
    // About 18 units from the ship, close enough to get a marker.
    pirate.GetTransform().SetPosition(glm::vec3(ShipAt() + glm::vec2(-15.0f, 10.0f), 0.0f));
    Frames(2);
    ASSERT_NE(MarkerOf(pirate.GetTransform()), nullptr);

    const glm::vec2 at(pirate.GetTransform().Position());
    // Launched 0.3 units from the pirate and facing it, so the hit comes within the five frames
    // allowed below.
    game::MissileControllerV2& missile =
        Launch(game::MissileTypeEnum::MISSILE_TYPE_1, at + glm::vec2(0.0f, 0.3f), at);
    // The hit shows as an empty list or as another pirate in first place, because a replacement
    // may arrive before the condition is next tested.
    ASSERT_TRUE(FramesUntil(
        [&] { return Pirates().ActiveObject().empty() || Pirates().ActiveObject()[0] != &pirate; }, 5));
    EXPECT_TRUE(missile.IsDead()) << "the missile blows up on the pirate too";
    EXPECT_FALSE(m_game.SpaceShip->IsDead());
    Frames(2); // at least one physics step
    ASSERT_EQ(Pirates().ActiveObject().size(), 1u) << "replaced on the next step";
    const game::SimpleAgentScript& replacement = *Pirates().ActiveObject()[0];
    const float offset = glm::distance(glm::vec2(replacement.GetTransform().Position()), ShipAt());
    EXPECT_GT(offset, 40.0f) << "the replacement comes from off screen";
    EXPECT_FALSE(Markers().ListMarker().empty());
    // The pool may hand the same object out again, and it may then rightly have a new marker. The
    // old marker is only expected to be gone when the replacement is a different object.
    if (&replacement != &pirate)
    {
        EXPECT_EQ(MarkerOf(pirate.GetTransform()), nullptr);
    }
}

TEST_F(ThreatScenarioTest, ALaunchWithNoDormantMissileOrPirateIsSkippedWithOneLine)
{
    StartQuietLevel();
    while (game::MissileControllerV2* missile = Dormant(game::MissileTypeEnum::MISSILE_TYPE_1))
    {
        missile->GetTransform().SetPosition(glm::vec3(ShipAt() + glm::vec2(0.0f, -45.0f), 0.0f));
        missile->Init();
    }
    game::DifficultyData busy = m_game.GameManager->CurrentDifficulty();
    busy.RespawnMissiles1 = {10, 11}; // a launch every step
    busy.RespawnMissiles2 = busy.RespawnMissiles3 = M_NEVER;
    m_game.GameManager->EnemiesSpawnServices->Init(busy, m_game.LevelGenerator->Threats());
    const std::size_t pool = m_game.LevelGenerator->AllPirates().size();
    LetPiratesIn({static_cast<int>(pool) + 2, static_cast<int>(pool) + 3});

    engine::Log::ResetCounts();
    Frames(10);
    EXPECT_EQ(Pirates().ActiveObject().size(), pool);
    EXPECT_FALSE(Pirates().ShouldSpawnPirate());
    const std::size_t lines = engine::Log::Count(engine::LogLevel::INFO);
    Frames(10);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::INFO), lines) << "said once: " << engine::Log::LastLine();
    EXPECT_EQ(game::GameManager::STATE(), game::GameState::PLAYING);
}

// The field's planets, rocks and black holes are carved out of the pirates' ground: a path
// past one goes round it.
TEST_F(ThreatScenarioTest, PiratePathsGoRoundThePlanetsAndBlackHoles)
{
    StartQuietLevel();
    const engine::NavigationSurface& surface = *m_scene->Service<engine::NavigationSurface>();
    const std::vector<glm::vec3>& slots = m_game.LevelGenerator->ObjToManageVisiblePos();
    // Runs parallel to the positions: entry i of both lists describes the same object.
    const std::vector<game::LevelObjectTypeEnum>& kinds = m_game.LevelGenerator->ObjToManageVisibleType();
    ASSERT_FALSE(slots.empty());
    int checked = 0;
    std::vector<glm::vec2> corners;
    for (std::size_t i = 0; i < slots.size(); ++i)
    {
        // The radius is looked up by object type, the same table the carving uses.
        const float radius = Pirates().ObstacleRadius[static_cast<int>(kinds[i])];
        const glm::vec2 centre(slots[i]);
        // Start and end lie 3 units outside the obstacle, left and right at the same height, so
        // the straight line runs through its centre. With a radius of 5 they are 8 units either
        // side.
        const glm::vec2 from = centre - glm::vec2(radius + 3.0f, 0.0f);
        const glm::vec2 to = centre + glm::vec2(radius + 3.0f, 0.0f);
        if (!surface.FindPath(from, to, corners))
            continue; // a crowded spot: another obstacle closes the way
        ++checked;
        // A straight path has two corners, start and end; a third means that it bends.
        ASSERT_GE(corners.size(), 3u) << "slot " << i << ": the straight line crosses it";
        for (std::size_t c = 0; c + 1 < corners.size(); ++c)
        {
            // The closest point of each leg to the centre stays outside the core.
            const glm::vec2 a = corners[c], b = corners[c + 1];
            // Projects the centre onto the leg and clamps to its ends. With the centre at (0, 0),
            // a leg from (-8, 0) to (0, 6) gives t = 64 / 100 = 0.64 and the point (-2.88, 3.84),
            // 4.8 units away. A radius of 5 accepts that, as the limit is 4.
            const float t = std::clamp(glm::dot(centre - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
            EXPECT_GT(glm::distance(a + t * (b - a), centre), radius - 1.0f) << "slot " << i << " leg " << c;
        }
    }
    // Slots without a path are skipped, so this keeps the test from passing with nothing checked.
    EXPECT_GT(checked, 0);
}

TEST_F(ThreatScenarioTest, AMeshThatCannotBeCarvedFallsBackToTheBareFieldWithOneWarning)
{
    StartQuietLevel();
    // Set before LetPiratesIn, whose Init does the carving, and after StartQuietLevel, whose own
    // carving must succeed.
    Pirates().ObstacleRadius.fill(10000.0f); // nothing left to walk on
    // Clears what the level start logged, so the single warning can only come from the Init that
    // follows.
    engine::Log::ResetCounts();
    LetPiratesIn({1, 2});
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::WARNING), 1u) << engine::Log::LastLine();
    const engine::NavigationSurface& surface = *m_scene->Service<engine::NavigationSurface>();
    EXPECT_TRUE(surface.IsBuilt());
    Frames(2);
    ASSERT_EQ(Pirates().ActiveObject().size(), 1u);
    EXPECT_TRUE(Pirates().ActiveObject()[0]->Agent->IsOnMesh()) << "the pirate flies on the uncarved field";
}

} // namespace
