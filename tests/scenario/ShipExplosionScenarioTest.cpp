// The ship blowing up as the player sees it: the view shaken about the wreck, hard at
// first and still again once the shake has died away.
#include "GameSceneFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/CameraFollow.h"
#include "game/camera/CameraShake.h"
#include "game/ship/SpaceShipBase.h"

#include <algorithm>

namespace
{

class ShipExplosionScenarioTest : public GameSceneFixture
{};

TEST_F(ShipExplosionScenarioTest, TheViewShakesAboutTheWreckThenSettles)
{
    ASSERT_TRUE(StartLevel(6));
    Frames(5);
    game::CameraShake* shake = Session().Shake;
    ASSERT_NE(shake, nullptr) << "the main camera has a shake";
    EXPECT_FALSE(shake->IsShaking());

    m_game.SpaceShip->Explose(game::DeathCause::MISSILE);
    EXPECT_TRUE(shake->IsShaking());
    const glm::vec2 wreck(m_game.SpaceShip->GetTransform().Position());
    const engine::Transform& camera = m_game.Camera->GetTransform();
    float farthest = 0.0f;
    int frames = 0;
    for (; frames < 120 && shake->IsShaking(); ++frames)
    {
        Frames(1);
        farthest = std::max(farthest, glm::length(glm::vec2(camera.Position()) - wreck));
    }
    EXPECT_FALSE(shake->IsShaking()) << "the shake dies away";
    EXPECT_GT(farthest, 0.3f) << "the view is thrown about the wreck";
    EXPECT_GE(frames * M_FRAME_S, 0.4f) << "long enough to feel";
    Frames(30);
    EXPECT_LT(glm::length(glm::vec2(camera.Position()) - wreck), 0.05f) << "and settles on the wreck";
}

// A weaker kick does not cut a strong shake short; a stronger one takes over.
TEST_F(ShipExplosionScenarioTest, AWeakKickLeavesAStrongShakeAlone)
{
    Frames(1);
    game::CameraShake& shake = *Session().Shake;
    shake.Kick(1.0f, 1.0f);
    Frames(6);
    shake.Kick(0.1f, 5.0f);
    Frames(60);
    EXPECT_FALSE(shake.IsShaking()) << "the weak kick did not stretch the shake to 5 s";
    shake.Kick(0.2f, 1.0f);
    Frames(6);
    shake.Kick(1.0f, 1.0f);
    Frames(57);
    EXPECT_TRUE(shake.IsShaking()) << "the strong kick started its own second";
}

} // namespace
