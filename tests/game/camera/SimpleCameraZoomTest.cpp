// The close-in shot and its way back out, frame by frame on the camera rig's follow stage.
#include "game/camera/SimpleCameraZoom.h"
#include "game/session/GameSession.h"
#include "scene/SceneServices.h"

#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/CameraFollow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using game::SimpleCameraZoom;

class SimpleCameraZoomTest : public ::testing::Test
{
protected:
    static scene::SceneLoopHooks _deliver(std::vector<SDL_Event>& events)
    {
        scene::SceneLoopHooks hooks;
        hooks.BeforePointer = [&events](engine::Input& input) {
            for (const SDL_Event& event : events)
                input.HandleEvent(event);
            events.clear();
        };
        return hooks;
    }

    SimpleCameraZoomTest()
    {
        engine::Time::Reset();
        engine::GameObject& rig = scene.CreateObject("CameraRig");
        follow = &rig.AddComponent<engine::CameraFollow>();
        zoom = &rig.AddComponent<SimpleCameraZoom>();
        // The zoom writes its width to the follow component it is given here, and the tests read
        // the width back from there.
        zoom->VirtualCameraZoom = follow;
    }

    // Frames of 0.025 s: 0.1 s and 0.175 s fall on frame ends.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            loop.Frame(0.025f);
    }
    float Width() const { return follow->ShotWidth; }

    // Key events reach the input at the start of the next frame, as the platform's do.
    std::vector<SDL_Event> events;
    engine::Scene scene;
    engine::Loop loop{scene};
    const scene::SceneServices services = scene::AddSceneServices(scene, loop, {}, _deliver(events));
    game::GameSession& Session = *services.Session; // a fresh run for every test
    engine::CameraFollow* follow = nullptr;
    SimpleCameraZoom* zoom = nullptr;
};

TEST_F(SimpleCameraZoomTest, ZoomingInNarrowsTheShotTo5In0Point175Seconds)
{
    Session.ActiveZoom = true;
    // From 40 down to 5 in 0.175 s is 200 units a second: four frames take off 20 and leave 20,
    // three more take off 15 and leave 5.
    Frames(4);
    EXPECT_NEAR(Width(), 20.0f, 1e-3f) << "after 0.1 s";
    Frames(3);
    EXPECT_NEAR(Width(), 5.0f, 1e-3f) << "after 0.175 s";
    Frames(20);
    EXPECT_EQ(Width(), 5.0f) << "held once the ramp is over";
}

TEST_F(SimpleCameraZoomTest, ToggledWithinARampTheLastChangeRestartsFromTheWidestShot)
{
    Session.ActiveZoom = true;
    Frames(2);
    Session.ActiveZoom = false;
    Frames(1);
    // The new ramp starts at 40 again, whatever width the earlier changes had reached. One frame
    // takes off 5 and gives 35; three more give 20.
    Session.ActiveZoom = true;
    Frames(1);
    EXPECT_NEAR(Width(), 35.0f, 1e-3f) << "0.025 s into a fresh zoom-in";
    Frames(3);
    EXPECT_NEAR(Width(), 20.0f, 1e-3f);
}

TEST_F(SimpleCameraZoomTest, ZoomingOutWidensTheShotEvenlyBackTo40)
{
    Session.ActiveZoom = true;
    Frames(10);
    // The way out is measured from the fully closed shot, so the test stops here if that was not
    // reached.
    ASSERT_EQ(Width(), 5.0f);
    Session.ActiveZoom = false;
    // Out takes 0.2 s, slightly longer than in: 35 units at 175 a second. Four frames add 17.5 to
    // 5, giving 22.5, and eight reach 40.
    Frames(4);
    EXPECT_NEAR(Width(), 22.5f, 1e-3f) << "half way after 0.1 s";
    Frames(4);
    EXPECT_NEAR(Width(), 40.0f, 1e-3f);
    Frames(10);
    EXPECT_EQ(Width(), 40.0f);
}

TEST_F(SimpleCameraZoomTest, HoldingSpaceReplaysTheZoomInOnlyWithTheDevelopmentKeysOn)
{
    // Space is the player's main-button key: in a player's game it must not touch the shot,
    // whichever shot is held.
    struct Case
    {
        bool DevelopmentKeys;
        bool Zoomed;
        float Width; // one frame after Space goes down
    };
    const Case cases[] = {
        {false, true, 5.0f}, {false, false, 40.0f}, {true, true, 35.0f}, {true, false, 9.375f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.DevelopmentKeys ? "development" : "player") +
                     (c.Zoomed ? ", close in" : ", wide"));
        zoom->DevelopmentKeys = c.DevelopmentKeys;
        Session.ActiveZoom = c.Zoomed;
        Frames(20);
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.scancode = SDL_SCANCODE_SPACE;
        events.push_back(key);
        Frames(1);
        EXPECT_NEAR(Width(), c.Width, 1e-3f);
        key.type = SDL_KEYUP;
        events.push_back(key);
        Frames(20);
    }
}

} // namespace
