// The ship body's contact rules by name, its explosion and its reset, on the player's
// ship with its flight controller.
#include "ShipFixture.h"
#include "game/core/GameState.h"
#include "support/LevelStateTestWriter.h"

#include "game/audio/SoundManager.h"
#include "game/effects/FxSpawnServices.h"
#include "game/pickups/Collectible.h"
#include "game/ship/Pirate.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Template.h"

#include <string>
#include <vector>

namespace
{

// Listens to the ship body's three signals for the length of one test, so a test reads its result
// from two counters and a list rather than from the ship's inner state. Subscriptions is declared
// last and is therefore destroyed first, before the members its handlers write to.
class SpaceShipBaseTest : public shiptest::ShipFixture
{
protected:
    SpaceShipBaseTest()
    {
        Subscriptions.Add(base->SignalIsDead.Connect([this] { ++deaths; }));
        Subscriptions.Add(base->SignalSaveBoxes.Connect([this] { ++saves; }));
        Subscriptions.Add(
            base->SignalGetCollectible.Connect([this](game::Collectible* c) { taken.push_back(c); }));
    }

    // The ship body touches an object of this name, as the physics world reports it.
    void Touch(const std::string& name)
    {
        // The object has a name and nothing else, no collider and no component, so whatever the
        // ship does is decided by the name alone. OnTriggerEnter is called directly; no physics
        // step is needed.
        engine::GameObject& other = scene.CreateObject(name);
        base->OnTriggerEnter(other);
        scene.Destroy(other);
    }

    int deaths = 0;
    int saves = 0;
    std::vector<game::Collectible*> taken;
    engine::Connections Subscriptions; // what the test listens to
};

TEST_F(SpaceShipBaseTest, AMissileFlyingIntoTheShipBlowsItUp)
{
    // The one contact here that goes through the physics world: a trigger circle of radius 0.3,
    // placed 0.3 above the origin, is found by the step and passed on to the ship. The name has a
    // level suffix, so more than the exact word counts as a missile.
    engine::GameObject& missile = scene.CreateObject("Missile_Level2");
    missile.GetTransform().SetPosition({0.0f, 0.3f, 0.0f});
    missile.AddComponent<engine::CircleCollider>(0.3f).SetIsTrigger(true);
    Step();
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(base->IsDead());
}

TEST_F(SpaceShipBaseTest, DeadlyNamesExplodeTheShipOnce)
{
    // Each name meets a living ship: Reset revives it and the counter goes back to zero, so one
    // death per pass belongs to that name.
    for (const char* name : {"DestCollider", "Missile", "MissileDestCollider", "Pirate_DestCollider"})
    {
        SCOPED_TRACE(name);
        base->Reset();
        deaths = 0;
        Touch(name);
        EXPECT_EQ(deaths, 1);
        EXPECT_TRUE(base->IsDead());
    }
    // The ship is still dead from the last name of the loop, and the counter still holds that
    // single death.
    Touch("DestCollider");
    EXPECT_EQ(deaths, 1) << "a dead ship ignores further explosions";
}

TEST_F(SpaceShipBaseTest, HarmlessNamesLeaveTheShipAlive)
{
    // Two of these differ from deadly names only in their capitals, which shows that the match is
    // case-sensitive. No Reset is needed between them, as one explosion would stay in the counter
    // to the end.
    for (const char* name : {"Planet", "destcollider", "missile", "Shield", "Distortion"})
        Touch(name);
    EXPECT_EQ(deaths, 0);
    EXPECT_FALSE(base->IsDead());
}

TEST_F(SpaceShipBaseTest, AnExplosionStopsTheShipAndHidesItUntilReset)
{
    // The ship has to be moving first, or the zero velocity expected after the blast would prove
    // nothing.
    body->SetVelocity({5.0f, 5.0f});
    Touch("DestCollider");
    EXPECT_TRUE(controller->IsStoping());
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_EQ(body->Velocity(), glm::vec2(0.0f));
    EXPECT_FALSE(sprite->Object().ActiveSelf());
    EXPECT_FALSE(motor->ActiveSelf());

    // Reset undoes every effect checked above: the stop, the kinematic body, and the hidden sprite
    // and motor.
    base->Reset();
    EXPECT_FALSE(base->IsDead());
    EXPECT_FALSE(controller->IsStoping());
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(sprite->Object().ActiveSelf());
    EXPECT_TRUE(motor->ActiveSelf());
}

// The blast is one explosion sound at full volume and one explosion effect playing where
// the ship was hit.
TEST_F(SpaceShipBaseTest, AnExplosionIsHeardAtFullVolumeAndSeenWhereTheShipIs)
{
    engine::AudioDevice& device = *services.Audio;
    auto& sounds = scene.CreateObject("SoundManager").AddComponent<game::SoundManager>();
    // With two variants to choose from, a blast that played them all would show up as two voices
    // instead of one.
    for (int variant = 0; variant < 2; ++variant)
        sounds.Explosions.push_back({engine::AudioClip::CreateSilent(device.SampleRate(), 4410)});
    const engine::Template effect{"Explosion", [](engine::GameObject&) {}};
    auto& explosions = scene.CreateObject("Explosions").AddComponent<game::FxSpawnServices>();
    explosions.Template = &effect;
    Session.Explosions = &explosions;
    // Away from the origin, so an effect left at a default position cannot pass for one placed on
    // the ship.
    ship->GetTransform().SetPosition({12.0f, 4.0f, 0.0f});

    Touch("DestCollider");

    std::vector<float> voices;
    for (int channel = 0; channel < engine::AudioDevice::CHANNELS; ++channel)
        if (const float volume = device.ChannelVolume(channel); volume > 0.0f)
            voices.push_back(volume);
    // Comparing the whole list checks two things at once: exactly one channel sounds, and its
    // volume is 1.
    EXPECT_EQ(voices, std::vector<float>{1.0f});
    ASSERT_EQ(explosions.Objects().size(), 1u);
    EXPECT_TRUE(explosions.Objects()[0]->ActiveSelf());
    EXPECT_EQ(explosions.Objects()[0]->GetTransform().Position(), glm::vec3(12.0f, 4.0f, 0.0f));
    // The effect service points to a template that is local to this test, so the session drops the
    // service before the template goes out of scope.
    Session.Explosions = nullptr;
}

TEST_F(SpaceShipBaseTest, ABlackHoleStopsTheShipWhereItIsAndExplodesIt)
{
    ship->GetTransform().SetPosition({12.0f, 4.0f, 0.0f});
    body->SetVelocity({5.0f, 0.0f});
    base->DeadOnBlackHole();
    EXPECT_EQ(deaths, 1);
    // A finished level would normally send the ship gliding home for two seconds. The 120 steps of
    // 0.02 s last 2.4 s, long enough for such a glide to have moved it.
    game::LevelStateTestWriter::Of(Session).State = game::GameState::GAMEOVER;
    Step(120);
    EXPECT_EQ(glm::vec2(ship->GetTransform().Position()), glm::vec2(12.0f, 4.0f)) << "no glide home";
}

TEST_F(SpaceShipBaseTest, EveryPickupRaisesTheThrustBy10UntilReset)
{
    engine::GameObject& box = scene.CreateObject("Collectible");
    auto& collectible = box.AddComponent<game::Collectible>();
    // The same box is handed over three times and counts three times: the body does not remember
    // what it has taken. Three pickups at 10 each give the 30 expected below.
    for (int i = 0; i < 3; ++i)
        base->OnTriggerEnter(box);
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0], &collectible);
    EXPECT_EQ(controller->Speed, game::SpaceShipController::M_CURRENT_SPEED() + 30.0f);
    base->Reset();
    EXPECT_EQ(controller->Speed, game::SpaceShipController::M_CURRENT_SPEED());
}

TEST_F(SpaceShipBaseTest, ResetTakesTheLevelsThrust)
{
    Session.ShipThrust = game::SpaceShipController::M_INITIAL_SPEED * 120.0f / 100.0f;
    base->Reset();
    // 800 x 120 / 100 = 960: Reset reads the thrust from the session and not from the initial
    // constant.
    EXPECT_EQ(controller->Speed, 960.0f);
}

TEST_F(SpaceShipBaseTest, TheTowerIsReportedOnEveryTouchAliveOrDead)
{
    Touch("TourControlCollider");
    EXPECT_EQ(saves, 1) << "nothing on board: the game controller decides";
    // Kills the ship between the two tower touches, so the second report and the later pickup both
    // come from a dead ship.
    Touch("DestCollider");
    Touch("TourControl");
    EXPECT_EQ(saves, 2);
    Touch("Collectible");
    EXPECT_EQ(taken.size(), 1u) << "a dead ship still takes pickups";
}

TEST_F(SpaceShipBaseTest, APirateBodyReportsContactsWithoutAController)
{
    // This object gets no flight controller, so Reset, a pickup and an explosion must all work on
    // the body without one.
    engine::GameObject& pirateObject = scene.CreateObject("Pirate");
    auto& pirate = pirateObject.AddComponent<game::Pirate>();
    int pirateTakes = 0, pirateDeaths = 0;
    Subscriptions.Add(pirate.SignalGetCollectible.Connect([&](game::Collectible*) { ++pirateTakes; }));
    Subscriptions.Add(pirate.SignalIsDead.Connect([&] { ++pirateDeaths; }));
    pirate.Reset();
    engine::GameObject& box = scene.CreateObject("Collectible");
    pirate.OnTriggerEnter(box);
    EXPECT_EQ(pirateTakes, 1);
    pirate.OnTriggerEnter(scene.CreateObject("TourControl")); // nobody listens: nothing happens
    pirate.Explose();
    // The second call finds the pirate already dead and raises no further signal, the same rule
    // the player's ship follows.
    pirate.Explose();
    EXPECT_EQ(pirateDeaths, 1);
}

} // namespace
