// The three boosters on the player's ship in the real scene: the shield's bubble, the
// pulse's ring and its slow motion, a kind picked up again, and the ship's reset.
#include "GameSceneFixture.h"
#include "game/core/GameState.h"

#include "game/camera/SimpleSlowSystem.h"
#include "game/opponents/MissileControllerV2.h"
#include "game/pickups/BoosterEffectManager.h"
#include "game/ship/SpaceShipBase.h"
#include "game/ship/SpaceShipController.h"
#include "game/ship/TrailRotateManager.h"
#include "game/world/LevelGenerator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

#include <string>
#include <vector>

namespace
{

using game::LevelObjectTypeEnum;

class BoosterScenarioTest : public GameSceneFixture
{
protected:
    void SetUp() override
    {
        GameSceneFixture::SetUp();
        ASSERT_TRUE(StartLevel(6)); // no briefing: straight into play
        Frames(1);
        ASSERT_EQ(game::GameManager::STATE(), game::GameState::PLAYING);
    }

    game::SpaceShipBase& Ship() { return *m_game.SpaceShip; }
    game::BoosterEffectManager& Boosters() { return *Ship().BoosterEffectManager; }
    float Slow() const { return game::SimpleSlowSystem::Instance()->Speed(); }
    engine::GameObject& Effect(const char* name)
    {
        engine::Transform* found = Ship().GetTransform().Find(name);
        engine::GameObject* object = found ? &found->Owner() : m_scene->Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }

    // A real missile of the first level, launched but left where it is (it is none of the
    // level's, which the game controller flies).
    game::MissileControllerV2& MissileAt(glm::vec2 position)
    {
        engine::GameObject& object = m_scene->Instantiate(*m_game.LevelGenerator->MissileTemplate.front(),
                                                          nullptr, glm::vec3(position, 0));
        auto& missile = *object.GetComponent<game::MissileControllerV2>();
        missile.Init();
        return missile;
    }

    glm::vec2 ShipAt() { return glm::vec2(Ship().GetTransform().Position()); }
};

TEST_F(BoosterScenarioTest, ShieldBubbleFollowsTheShipMeetsMissilesFirstAndKeepsTheShipAlive)
{
    engine::GameObject& bubble = Effect("ShieldBubble");
    EXPECT_FALSE(bubble.ActiveSelf());
    Ship().ActiveBooster(LevelObjectTypeEnum::BOOSTER_SHIELD);
    Frames(10);
    EXPECT_TRUE(bubble.ActiveInHierarchy());
    // It left the ship: the ship's turns and squash do not reach it, only its position.
    EXPECT_EQ(bubble.GetTransform().Parent(), nullptr);
    EXPECT_LT(glm::distance(glm::vec2(bubble.GetTransform().Position()), ShipAt()), 0.25f);

    // A missile beside the ship, inside the bubble's reach but not the ship's own, blows up
    // on the bubble and leaves the ship whole.
    const game::MissileControllerV2& missile = MissileAt(ShipAt() + glm::vec2(1.2f, 0.0f));
    Frames(2);
    EXPECT_TRUE(missile.IsDead());
    EXPECT_FALSE(Ship().IsDead());

    // A real missile's body is deadly as well as a missile: the shield still wins.
    Ship().OnTriggerEnter(MissileAt(ShipAt() + glm::vec2(6.0f, 0.0f)).Object());
    EXPECT_FALSE(Ship().IsDead());

    // While it runs a missile's contact leaves the ship whole; after it, the same kills.
    engine::GameObject& body = m_scene->CreateObject("MissileBody");
    Ship().OnTriggerEnter(body);
    EXPECT_FALSE(Ship().IsDead());
    Frames(static_cast<int>(8.0f / M_FRAME_S));
    EXPECT_FALSE(Boosters().IsBoosterActive(LevelObjectTypeEnum::BOOSTER_SHIELD));
    EXPECT_FALSE(bubble.ActiveSelf());
    EXPECT_EQ(bubble.GetTransform().Parent(), &Ship().GetTransform());
    const game::MissileControllerV2& unshielded = MissileAt(ShipAt() + glm::vec2(1.2f, 0.0f));
    Frames(2);
    EXPECT_FALSE(unshielded.IsDead()); // nothing round the ship for it to blow up on
    Ship().OnTriggerEnter(body);
    EXPECT_TRUE(Ship().IsDead());
    EXPECT_EQ(Ship().GetDeathCause(), game::DeathCause::MISSILE);
}

TEST_F(BoosterScenarioTest, PulseRingReachesMissilesAsItGrowsAndSlowsTheGameToAStopAndBack)
{
    Ship().SpaceShipController->Stop(); // the ring stays centred where the ship stopped
    Frames(1);
    const glm::vec2 centre = ShipAt();
    const game::MissileControllerV2& near = MissileAt(centre + glm::vec2(8.0f, 0.0f));
    const game::MissileControllerV2& far = MissileAt(centre + glm::vec2(0.0f, -25.0f)); // beyond its widest
    Ship().ActiveBooster(LevelObjectTypeEnum::BOOSTER_IEM);

    // Nine tenths of 5 s growing, the game slowing from 1 to 0; then half a second back.
    struct Mark
    {
        float Seconds;
        float Slow;
        bool NearExploded; // the ring has reached the missile 8 units out
    };
    const Mark marks[] = {{1.0f, 0.78f, false},
                          {2.25f, 0.5f, true},
                          {4.5f, 0.0f, true},
                          {4.75f, 0.5f, true},
                          {5.1f, 1.0f, true}};
    float elapsed = 0.0f;
    for (const Mark& mark : marks)
    {
        while (elapsed + M_FRAME_S <= mark.Seconds + 1e-4f)
        {
            Frames(1);
            elapsed += M_FRAME_S;
        }
        EXPECT_NEAR(Slow(), mark.Slow, 0.02f) << "at " << mark.Seconds << " s";
        EXPECT_EQ(near.IsDead(), mark.NearExploded) << "at " << mark.Seconds << " s";
    }
    EXPECT_FALSE(far.IsDead());
    EXPECT_FALSE(Effect("IEMDistortion").ActiveSelf());
    EXPECT_FALSE(Boosters().IsBoosterActive(LevelObjectTypeEnum::BOOSTER_IEM));
}

TEST_F(BoosterScenarioTest, AKindPickedUpAgainKeepsOneSlotAndCountsDownOnce)
{
    struct Case
    {
        LevelObjectTypeEnum Type;
        int Pickups;
        float Each; // seconds one pickup lasts
    };
    const Case cases[] = {{LevelObjectTypeEnum::BOOSTER_SPEED_UP, 1, 6.0f},
                          {LevelObjectTypeEnum::BOOSTER_SPEED_UP, 3, 6.0f},
                          {LevelObjectTypeEnum::BOOSTER_SHIELD, 2, 8.0f}};
    for (const Case& c : cases)
    {
        Ship().Reset();
        for (int i = 0; i < c.Pickups; ++i)
            Ship().ActiveBooster(c.Type);
        Frames(60); // one second
        EXPECT_NEAR(Boosters().RemainingTime(c.Type), c.Each * static_cast<float>(c.Pickups) - 1.0f, 0.02f)
            << c.Pickups << " pickups";
        EXPECT_EQ(std::count(Boosters().ActiveSlots().begin(), Boosters().ActiveSlots().end(), c.Type), 1);
    }
}

TEST_F(BoosterScenarioTest, TheShipsResetSwitchesEveryRunningEffectOff)
{
    for (const LevelObjectTypeEnum type :
         {LevelObjectTypeEnum::BOOSTER_SHIELD, LevelObjectTypeEnum::BOOSTER_SPEED_UP,
          LevelObjectTypeEnum::BOOSTER_IEM})
        Ship().ActiveBooster(type);
    Frames(30);
    ASSERT_TRUE(Effect("ShieldBubble").ActiveSelf());
    ASSERT_LT(Slow(), 1.0f);

    // A new level resets the ship as a won one does.
    ASSERT_TRUE(StartLevel(7));
    Frames(2);
    for (const char* effect : {"ShieldBubble", "SpeedUp", "IEMDistortion"})
    {
        EXPECT_FALSE(Effect(effect).ActiveSelf()) << effect;
        EXPECT_EQ(Effect(effect).GetTransform().Parent(), &Ship().GetTransform()) << effect;
    }
    EXPECT_FLOAT_EQ(Slow(), 1.0f);
    EXPECT_FLOAT_EQ(Ship().SpaceShipController->SpeedBoost, 1.0f);
    EXPECT_FALSE(Ship().SpaceShipController->TrailManager->IsForceActive());
    EXPECT_TRUE(Boosters().ActiveSlots().empty());
}

} // namespace
