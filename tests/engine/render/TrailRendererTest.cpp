#include "engine/render/TrailRenderer.h"

#include "engine/core/Loop.h"
#include "engine/core/Time.h"

#include "engine/render/RenderFixture.h"

namespace
{

using enginetest::RenderFixture;
using enginetest::SameColor;

class TrailRendererTest : public RenderFixture
{
protected:
    void SetUp() override
    {
        engine::Time::Reset();
        Open(270, 480);
        Ship = &Scene.CreateObject("Ship");
        Trail = &Ship->AddComponent<engine::TrailRenderer>();
        Trail->Time = 0.5f;
        Trail->Width = 1.0f;
        Trail->ColorOverLength = engine::ColorGradient::Ramp({1, 0, 1, 1}, {1, 0, 1, 1});
    }

    // Flies the ship along +x at 10 units per second for this many 0.05 s frames.
    void Fly(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            Ship->GetTransform().SetPosition(Ship->GetTransform().Position() + glm::vec3(0.5f, 0, 0));
            ProjectLoop.Frame(0.05f);
        }
    }

    engine::Loop ProjectLoop{Scene};
    engine::GameObject* Ship = nullptr;
    engine::TrailRenderer* Trail = nullptr;
};

TEST_F(TrailRendererTest, DrawsBehindTheShipForItsTime)
{
    Ship->GetTransform().SetPosition({-6, 0, 0});
    Fly(20); // ends at x = 4; points younger than 0.5 s reach back about 5 units
    DrawFrame();
    const SDL_Color magenta{255, 0, 255, 255};
    EXPECT_TRUE(SameColor(PixelAt({3.0f, 0, 0}), magenta));
    EXPECT_TRUE(SameColor(PixelAt({0.0f, 0.3f, 0}), magenta));
    EXPECT_TRUE(SameColor(PixelAt({-3.0f, 0, 0}), BACKGROUND)); // older than the trail's time
    EXPECT_TRUE(SameColor(PixelAt({0.0f, 1.0f, 0}), BACKGROUND));
}

TEST_F(TrailRendererTest, StopsRecordingWhenNotEmittingAndClears)
{
    Fly(10);
    EXPECT_GT(Trail->PointCount(), 5u);
    Trail->Emitting = false;
    Fly(11); // longer than its time: every point has expired
    EXPECT_EQ(Trail->PointCount(), 0u);

    Trail->Emitting = true;
    Fly(4);
    EXPECT_GT(Trail->PointCount(), 0u);
    Trail->Clear();
    EXPECT_EQ(Trail->PointCount(), 0u);

    Trail->Time = 0.0f; // a trail of no length records and draws nothing
    Fly(4);
    EXPECT_EQ(Trail->PointCount(), 0u);
    DrawFrame();
    EXPECT_EQ(Renderer->LastDrawnCount(), 0u);
}

} // namespace
