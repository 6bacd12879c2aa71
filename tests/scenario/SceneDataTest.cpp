// The scene's data files: the shipped settings and clips read whole, and damaged data
// falls back member by member (settings) or state by state (clips) without stopping the
// scene from being built.
#include "scene/SceneClips.h"
#include "scene/SceneSettings.h"

#include "engine/animation/AnimationClip.h"
#include "engine/core/Log.h"
#include "engine/storage/Resources.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(SceneDataTest, ShippedSettingsReadWithoutARefusedMember)
{
    std::string text;
    ASSERT_TRUE(engine::Resources().LoadText(scene::SceneSettings::RESOURCE, text));
    scene::SceneSettings settings;
    int refused = -1;
    ASSERT_TRUE(engine::ReadRecord(text, settings, "Settings.json", &refused));
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(settings.Ship.Skins.size(), 8u);
    EXPECT_EQ(settings.Field.Planets.size(), 4u);
    EXPECT_EQ(settings.Field.Rocks.size(), 4u);
}

TEST(SceneDataTest, EveryShippedClipStateReads)
{
    const struct
    {
        const char* Name;
        std::size_t States;
    } files[] = {{"Hud", 2},      {"CargoSlot", 2}, {"Panel", 2}, {"Login", 2}, {"Briefing", 2},
                 {"Tutorial", 7}, {"Radio", 1},     {"Flame", 1}, {"Pickup", 1}};
    for (const auto& file : files)
        EXPECT_EQ(scene::SceneClips::Load(file.Name).Count(), file.States) << file.Name;
}

TEST(SceneDataTest, DamagedSettingsKeepTheirDefaults)
{
    const scene::SceneSettings defaults;
    // A member of the wrong type, a list the scene cannot use, a range that leaves too few
    // pickups and too many cargo slots, beside members that are fine.
    const scene::SceneSettings settings = scene::SceneSettings::FromJson(R"({
        "Ship": { "Size": "big", "Skins": [], "MaxVelocty": 12.5 },
        "Level": { "NumCollectibles": { "Min": 2, "Max": 4 } },
        "Opponents": { "MissileArts": ["opponents/missile-1.svg"] },
        "Hud": { "CargoSlots": 40 },
        "Field": { "Planets": [ { "Art": "field/planet-ice.svg", "GlowColor": [1, 0] } ] }
    })",
                                                                         "test");
    EXPECT_FLOAT_EQ(settings.Ship.Size, defaults.Ship.Size);
    EXPECT_EQ(settings.Ship.Skins, defaults.Ship.Skins);
    EXPECT_FLOAT_EQ(settings.Ship.MaxVelocty, 12.5f);
    EXPECT_EQ(settings.Level.NumCollectibles.Min, defaults.Level.NumCollectibles.Min);
    EXPECT_EQ(settings.Opponents.MissileArts, defaults.Opponents.MissileArts);
    EXPECT_EQ(settings.Hud.CargoSlots, defaults.Hud.CargoSlots);
    ASSERT_EQ(settings.Field.Planets.size(), 1u);
    EXPECT_EQ(settings.Field.Planets[0].GlowColor.size(), 4u);

    // Not JSON at all: every default.
    EXPECT_EQ(scene::SceneSettings::FromJson("not json", "test").Ship.Skins, defaults.Ship.Skins);
}

TEST(SceneDataTest, DamagedClipStatePlaysAsAnInstantStepWithItsEvents)
{
    const scene::SceneClips clips = scene::SceneClips::FromJson(R"({
        "Play": { "length": 0.4, "tracks": [ { "property": "alpha", "keys": [ { "time": 0, "value": [0] } ] } ] },
        "Hide": { "length": 0.3, "tracks": [ { "property": "wobble", "keys": [] } ] }
    })",
                                                                "test");
    EXPECT_EQ(clips.Count(), 1u);
    EXPECT_FLOAT_EQ(clips.State("Play")->Length(), 0.4f);

    // The panel's flow waits for IsHidden at the end of "Hide": it still comes, at once.
    const auto hide = clips.State("Hide", {"IsHidden"});
    EXPECT_FLOAT_EQ(hide->Length(), 0.0f);
    ASSERT_EQ(hide->Events().size(), 1u);
    EXPECT_EQ(hide->Events()[0].Operation, "IsHidden");
    EXPECT_EQ(clips.State("Missing")->Events().size(), 0u);
}

TEST(SceneDataTest, DeeplyNestedClipFileIsRefusedWhole)
{
    engine::Log::SetEcho(false);
    engine::Log::ResetCounts();
    // A state holding 30,000 nested arrays: writing it back out would recurse once per level.
    const std::string text =
        R"({"Play": {"length": 1, "junk": )" + std::string(30000, '[') + std::string(30000, ']') + "}}";
    const scene::SceneClips clips = scene::SceneClips::FromJson(text, "deep.json");
    engine::Log::SetEcho(true);
    EXPECT_EQ(clips.Count(), 0u);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::WARNING), 1u);
    EXPECT_NE(engine::Log::LastLine().find("deeper than"), std::string::npos) << engine::Log::LastLine();
    EXPECT_EQ(clips.State("Play", {"IsShown"})->Events().size(), 1u);
}

} // namespace
