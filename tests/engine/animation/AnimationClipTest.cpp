/*
 * Exercises a clip by itself, without an animator: sampling an eased track, reading a clip from
 * JSON, and posing objects at a given time. Reading reports its faults through the log, so the
 * tests look at warning counts and the last line as well as the returned value.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/core/Log.h"
#include "engine/core/Opacity.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using engine::AnimatedProperty;
using engine::AnimationClip;

class AnimationClipTest : public ::testing::Test
{
protected:
    // The log is shared by the whole process. Its counts are cleared so that warnings from an
    // earlier test are not counted here, and TearDown turns the echo back on for later ones.
    void SetUp() override
    {
        engine::Log::SetEcho(false);
        engine::Log::ResetCounts();
    }
    void TearDown() override { engine::Log::SetEcho(true); }
};

TEST_F(AnimationClipTest, OutBackOvershootsThenSettlesOnTheKey)
{
    AnimationClip clip(1.0f, false);
    const engine::AnimationTrack& pop = clip.AddTrack("", AnimatedProperty::SCALE, engine::Ease::OUT_BACK)
                                            .Key(0.0f, glm::vec3(0))
                                            .Key(1.0f, glm::vec3(1));
    float peak = 0.0f;
    // The overshoot lies between the keys, so the curve is scanned in steps of 0.01. With keys at
    // 0 and 1, a value above 1 is overshoot, and the peak must be 5 to 15 percent past the target.
    // A time after the last key holds that key's value.
    for (int i = 0; i <= 100; ++i)
        peak = std::max(peak, pop.Sample(i / 100.0f).x);
    EXPECT_GT(peak, 1.05f);
    EXPECT_LT(peak, 1.15f);
    EXPECT_FLOAT_EQ(pop.Sample(0.0f).x, 0.0f);
    EXPECT_FLOAT_EQ(pop.Sample(1.0f).x, 1.0f);
    EXPECT_FLOAT_EQ(pop.Sample(2.0f).x, 1.0f);
}

TEST_F(AnimationClipTest, ReadsTheJsonShape)
{
    // The events are listed latest first and the second track has no ease, so the checks below
    // cover both sorting and the linear default.
    const char* text = R"({ "length": 0.3, "loop": false,
        "tracks": [ { "path": "Panel", "property": "scale", "ease": "outBack",
                      "keys": [ { "time": 0, "value": [1, 1, 1] }, { "time": 0.3, "value": [0, 0, 1] } ] },
                    { "path": "", "property": "alpha", "keys": [ { "time": 0.1, "value": [1] } ] } ],
        "events": [ { "time": 0.3, "operation": "IsHidden" }, { "time": 0, "operation": "Begin" } ] })";
    AnimationClip clip;
    ASSERT_TRUE(AnimationClip::FromJson(text, clip, "scene/hide.json"));
    EXPECT_FLOAT_EQ(clip.Length(), 0.3f);
    EXPECT_FALSE(clip.Loops());
    ASSERT_EQ(clip.Tracks().size(), 2u);
    EXPECT_EQ(clip.Tracks()[0].Path(), "Panel");
    EXPECT_EQ(clip.Tracks()[0].Property(), AnimatedProperty::SCALE);
    EXPECT_EQ(clip.Tracks()[0].GetEase(), engine::Ease::OUT_BACK);
    EXPECT_EQ(clip.Tracks()[0].Keys()[1].Value, glm::vec3(0, 0, 1));
    EXPECT_EQ(clip.Tracks()[1].GetEase(), engine::Ease::LINEAR);
    ASSERT_EQ(clip.Events().size(), 2u);
    EXPECT_EQ(clip.Events()[0].Operation, "Begin"); // kept in time order
    EXPECT_EQ(clip.Events()[1].Operation, "IsHidden");

    engine::Scene scene;
    engine::GameObject& root = scene.CreateObject("Root");
    engine::GameObject& panel = scene.CreateObject("Panel", &root.GetTransform());
    // The root has no Opacity yet, so applying the alpha track has to add one. That track's single
    // key at 0.1 still holds its value of 1 at 0.3.
    EXPECT_TRUE(clip.Apply(root, 0.3f));
    EXPECT_EQ(panel.GetTransform().LocalScale(), glm::vec3(0, 0, 1));
    EXPECT_FLOAT_EQ(root.GetComponent<engine::Opacity>()->Value, 1.0f);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::WARNING), 0u);
}

TEST_F(AnimationClipTest, RefusesAClipWithAnyFault)
{
    struct Case
    {
        const char* Text;
        const char* Named; // what the last log line must mention
    };
    // Each text has one fault. Among them are a looping clip of zero length, key times that go
    // back from 0.5 to 0.2, an event at 1.5 in a clip of length 1, and a position with two numbers
    // instead of three.
    const Case cases[] = {
        {"{ \"length\": 1, ", "hide.json"},
        {R"({"length": "long"})", "refused"}, // the member's own line names it
        {R"({"length": -1})", "length"},
        {R"({"length": 0, "loop": true})", "length"},
        {R"({"length": 1, "tracks": [{"property": "colour", "keys": [{"value": [1]}]}]})",
         "tracks[0].property"},
        {R"({"length": 1, "tracks": [{"property": "alpha", "ease": "bounce", "keys": [{"value": [1]}]}]})",
         "tracks[0].ease"},
        {R"({"length": 1, "tracks": [{"property": "alpha"}]})", "tracks[0].keys"},
        {R"({"length": 1, "tracks": [{"property": "position", "keys": [{"value": [1, 2]}]}]})",
         "tracks[0].keys[0].value"},
        {R"({"length": 1, "tracks": [{"property": "alpha", "keys": [{"time": 0.5, "value": [1]},
                                                                    {"time": 0.2, "value": [0]}]}]})",
         "tracks[0].keys[1].time"},
        {R"({"length": 1, "tracks": [{"property": "alpha", "keys": [{"time": "x", "value": [1]}]}]})",
         "hide.json"},
        {R"({"length": 1, "events": [{"time": 1.5, "operation": "IsHidden"}]})", "events[0].time"},
        {R"({"length": 1, "events": [{"time": 1}]})", "events[0].operation"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Text);
        engine::Log::ResetCounts();
        // Starts with a length found in none of the texts, so a refused read that had already
        // written to the target would show up as something other than 9.
        AnimationClip clip(9.0f, false);
        EXPECT_FALSE(AnimationClip::FromJson(c.Text, clip, "hide.json"));
        EXPECT_FLOAT_EQ(clip.Length(), 9.0f);
        // One fault may log more than one line: a member of the wrong type gets its own line
        // before the refusal. Only the last line is searched for the file and the place.
        EXPECT_GE(engine::Log::Count(engine::LogLevel::WARNING), 1u);
        const std::string line = engine::Log::LastLine();
        EXPECT_NE(line.find("hide.json"), std::string::npos) << line;
        EXPECT_NE(line.find(c.Named), std::string::npos) << line;
    }
}

} // namespace
