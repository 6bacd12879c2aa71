// The living field in the real scene: the scenery streamed near the ship from pools, black
// holes that pull and swallow, planet zones that zoom in and slow the game.
#include "GameSceneFixture.h"
#include "game/core/GameState.h"

#include "game/camera/SimpleSlowSystem.h"
#include "game/core/LevelObjectTypeEnum.h"
#include "game/opponents/MissileControllerV2.h"
#include "game/ship/SpaceShipBase.h"
#include "game/world/BlackHole.h"
#include "game/world/LevelGenerator.h"
#include "game/world/LevelObjectDisplayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using game::LevelObjectTypeEnum;

class FieldScenarioTest : public GameSceneFixture
{
protected:
    void SetUp() override
    {
        GameSceneFixture::SetUp();
        ASSERT_TRUE(StartLevel(6)); // no briefing: straight into play
        ASSERT_EQ(game::GameManager::STATE(), game::GameState::PLAYING);
    }

    game::LevelGenerator& Generator() { return *m_game.LevelGenerator; }
    game::SpaceShipBase& Ship() { return *m_game.SpaceShip; }
    float Slow() const { return game::SimpleSlowSystem::Instance()->Speed(); }

    // A black hole made from the scene's template at a point of the play plane.
    engine::GameObject& BlackHoleAt(glm::vec2 position)
    {
        return m_scene->Instantiate(*Generator().BlackHoleTemplate.front(), nullptr, glm::vec3(position, 0));
    }

    // The streamed objects (planets, rocks, black holes) standing exactly on a point.
    std::vector<engine::GameObject*> StreamedAt(glm::vec3 point)
    {
        std::vector<engine::GameObject*> found;
        for (engine::Transform* parent : {Generator().PlanetsParent, Generator().BlackHoleParent})
            for (engine::Transform* child : parent->Children())
                if (child->Position() == point)
                    found.push_back(&child->Owner());
        return found;
    }
    std::size_t StreamedCount()
    {
        return Generator().PlanetsParent->ChildCount() + Generator().BlackHoleParent->ChildCount();
    }

    // One streaming pass with the ship put at this point.
    void StreamWithShipAt(glm::vec3 point)
    {
        Ship().GetTransform().SetPosition(point);
        Generator().ForceLateUpdate();
    }
};

TEST_F(FieldScenarioTest, BlackHoleZoomsSlowsShrinksAndSwallowsTheShipAndTheLevelIsLostToIt)
{
    // Straight ahead of the ship, which always flies forward (nose up at the start).
    const glm::vec2 centre{0.0f, 6.0f};
    BlackHoleAt(centre);
    bool zoomed = false, slowed = false;
    float smallest = 1.0f;
    for (int frame = 0; frame < 600 && !Ship().IsDead(); ++frame)
    {
        Frames(1);
        zoomed = zoomed || Session().ActiveZoom;
        slowed = slowed || Slow() == game::SimpleSlowSystem::LOWER_SPEED;
        smallest = std::min(smallest, Ship().SpaceShipSprite->GetTransform().LocalScale().x);
    }
    ASSERT_TRUE(Ship().IsDead());
    EXPECT_LT(glm::distance(glm::vec2(Ship().GetTransform().Position()), centre), 0.33f);
    EXPECT_TRUE(zoomed);
    EXPECT_TRUE(slowed);
    EXPECT_LE(smallest, 0.1f);
    // The lose path has started, knowing what killed the ship.
    EXPECT_EQ(game::GameManager::STATE(), game::GameState::GAMEOVER);
    const game::LevelOutcome outcome = m_game.GameManager->Outcome();
    EXPECT_EQ(outcome.Cause, game::DeathCause::BLACK_HOLE);
    EXPECT_NE(outcome.ToLine().find("lost, killed by a black hole"), std::string::npos) << outcome.ToLine();

    // The next level starts at full size, normal speed and the wide shot, though the black
    // hole the ship died in never saw it leave.
    ASSERT_TRUE(StartLevel(7));
    Frames(2);
    EXPECT_FLOAT_EQ(Ship().SpaceShipSprite->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(Slow(), game::SimpleSlowSystem::DEFAULT_SPEED);
    EXPECT_FALSE(Session().ActiveZoom);
}

TEST_F(FieldScenarioTest, APlanetsOrRocksCoreDestroysTheShipAndTheLevelIsLostToIt)
{
    const auto& kinds = Generator().ObjToManageVisibleType();
    for (const bool rock : {false, true})
    {
        ASSERT_TRUE(StartLevel(6));
        const auto slot = std::find_if(kinds.begin(), kinds.end(), [rock](LevelObjectTypeEnum kind) {
            return rock ? kind >= LevelObjectTypeEnum::ROCK_1 && kind <= LevelObjectTypeEnum::ROCK_4
                        : kind == LevelObjectTypeEnum::PLANET_1;
        });
        ASSERT_NE(slot, kinds.end()) << (rock ? "rock" : "planet");
        const glm::vec3 centre =
            Generator().ObjToManageVisiblePos()[static_cast<std::size_t>(slot - kinds.begin())];
        StreamWithShipAt(centre);
        Frames(2);
        ASSERT_TRUE(Ship().IsDead()) << (rock ? "rock" : "planet");
        EXPECT_EQ(game::GameManager::STATE(), game::GameState::GAMEOVER);
        EXPECT_NE(m_game.GameManager->Outcome().ToLine().find("lost, killed by a planet"), std::string::npos);
    }
}

TEST_F(FieldScenarioTest, BlackHolePullsAMissileToItsCentreShrinkingItAndDestroysItThere)
{
    // Far to the side of the ship's way up the field.
    const glm::vec2 centre{30.0f, -30.0f};
    BlackHoleAt(centre);
    engine::GameObject& object = m_scene->Instantiate(*Generator().MissileTemplate.front(), nullptr,
                                                      glm::vec3(centre + glm::vec2(3.0f, 0.0f), 0));
    auto* missile = object.GetComponent<game::MissileControllerV2>();
    missile->Init(); // launched, though none of the level's: it keeps still until pulled
    float smallest = 1.0f;
    glm::vec2 last{0.0f};
    for (int frame = 0; frame < 300 && !missile->IsDead(); ++frame)
    {
        last = glm::vec2(object.GetTransform().Position());
        smallest = std::min(smallest, object.GetTransform().LocalScale().x);
        Frames(1);
    }
    ASSERT_TRUE(missile->IsDead());
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_LT(glm::distance(last, centre), 0.6f); // it went at the centre, shrinking on its way in
    EXPECT_LT(smallest, 0.5f);
    EXPECT_FALSE(Ship().IsDead());
}

TEST_F(FieldScenarioTest, PullWeakensWithTheSquaredDistanceAndStopsInsideTheMinimumRadius)
{
    game::BlackHole hole;
    hole.GravitationalPull = 10.0f;
    hole.DistanceMultiplier = 1.0f;
    hole.MinRadius = 0.5f;
    struct Case
    {
        glm::vec2 ToCentre;
        float Magnitude; // at mass 1 and the 0.02 s step
    };
    const Case cases[] = {{{0.0f, 1.0f}, 10.0f}, {{3.0f, 4.0f}, 10.0f / 26.0f * 2.0f}, {{0.4f, 0.0f}, 0.0f}};
    for (const Case& c : cases)
    {
        const glm::vec2 force = hole.PullForce(c.ToCentre, 1.0f, 0.02f);
        EXPECT_NEAR(glm::length(force), c.Magnitude, 1e-4f) << c.ToCentre.x << ", " << c.ToCentre.y;
        if (c.Magnitude > 0.0f)
        {
            EXPECT_GT(glm::dot(force, c.ToCentre), 0.0f); // towards the centre
        }
    }
}

TEST_F(FieldScenarioTest, PlanetZoneZoomsInAndSlowsTheGameUntilTheShipLeaves)
{
    const auto& kinds = Generator().ObjToManageVisibleType();
    const auto planet = std::find(kinds.begin(), kinds.end(), LevelObjectTypeEnum::PLANET_1);
    ASSERT_NE(planet, kinds.end());
    const glm::vec3 centre =
        Generator().ObjToManageVisiblePos()[static_cast<std::size_t>(planet - kinds.begin())];
    StreamWithShipAt(centre + glm::vec3(30.0f, 0.0f, 0.0f));
    ASSERT_EQ(StreamedAt(centre).size(), 1u);
    const engine::GameObject* zone = StreamedAt(centre).front()->FindChild("PlanetZone");
    ASSERT_NE(zone, nullptr);
    const float reach = zone->GetTransform().LossyScale().x * 0.5f; // well inside the zone, outside the core

    Ship().GetTransform().SetPosition(centre + glm::vec3(0.0f, -reach * 1.4f, 0.0f));
    Frames(2);
    EXPECT_TRUE(Session().ActiveZoom);
    EXPECT_FLOAT_EQ(Slow(), game::SimpleSlowSystem::LOWER_SPEED);
    Ship().GetTransform().SetPosition(centre + glm::vec3(60.0f, 0.0f, 0.0f));
    Frames(2);
    EXPECT_FALSE(Session().ActiveZoom);
    EXPECT_FLOAT_EQ(Slow(), game::SimpleSlowSystem::DEFAULT_SPEED);
}

TEST_F(FieldScenarioTest, StreamingShowsSlotsWithin35AndMovesPoolObjectsOnPast40)
{
    const auto& positions = Generator().ObjToManageVisiblePos();
    const auto& kinds = Generator().ObjToManageVisibleType();
    ASSERT_FALSE(positions.empty());
    // Two slots of one kind far enough apart that standing at the second leaves the first
    // object beyond 40.
    std::size_t a = 0, b = 0;
    for (std::size_t i = 0; i < positions.size() && b == 0; ++i)
        for (std::size_t j = i + 1; j < positions.size() && b == 0; ++j)
            if (kinds[i] == kinds[j] && glm::distance(positions[i], positions[j]) > 45.0f)
                a = i, b = j;
    ASSERT_NE(b, 0u) << "no two slots of one kind 45 apart";

    // Exactly 35 away a slot stays hidden; a little closer it is shown.
    const glm::vec3 side(1.0f, 0.0f, 0.0f);
    StreamWithShipAt(positions[a] + side * 35.0f);
    EXPECT_TRUE(StreamedAt(positions[a]).empty());
    StreamWithShipAt(positions[a] + side * 34.9f);
    ASSERT_EQ(StreamedAt(positions[a]).size(), 1u);
    engine::GameObject* object = StreamedAt(positions[a]).front();
    const auto* displayer = object->GetComponent<game::LevelObjectDisplayer>();
    ASSERT_NE(displayer, nullptr);
    EXPECT_EQ(displayer->Type, kinds[a]);

    // At the far slot the first object, now beyond 40, is moved there instead of a new one
    // being made; its old slot is hidden again and comes back when the ship returns.
    StreamWithShipAt(positions[b]);
    ASSERT_EQ(StreamedAt(positions[b]).size(), 1u);
    EXPECT_TRUE(StreamedAt(positions[a]).empty());
    EXPECT_NE(std::find(positions.begin(), positions.end(), object->GetTransform().Position()),
              positions.end())
        << "the first object stands on another slot";
    StreamWithShipAt(positions[a]);
    EXPECT_EQ(StreamedAt(positions[a]).size(), 1u);
    // The look is drawn once, when an object is made: a moved object keeps it.
    const int look = displayer->LookIndex();
    StreamWithShipAt(positions[b]);
    EXPECT_EQ(object->GetComponent<game::LevelObjectDisplayer>()->LookIndex(), look);
}

} // namespace
