// A level recorded by the real game plays back, in a fresh run of the game, to the very
// line the run printed; a recording tampered with does not reach its claim.
#include "app/GameRuntime.h"
#include "app/LevelRecorder.h"
#include "app/ReplayRun.h"
#include "app/ReplayShelf.h"
#include "game/flow/GameManager.h"
#include "game/screens/PauseCard.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/replay/ReplayCodec.h"
#include "platform/support/TempFolder.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <optional>
#include <vector>

namespace
{

constexpr int M_MOST_FRAMES = 60 * 240;

// Keys the player presses in a frame of a recorded run.
using KeyScript = std::function<void(int frame, std::vector<SDL_Event>& events)>;

SDL_Event Key(Uint32 type, SDL_Scancode key)
{
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = key;
    return event;
}

// A development start of the level flown by the autopilot; the recording of it.
// tutorial: the level opens with the tutorial, as the settings can ask.
std::optional<game::Replay> Record(int level, std::uint64_t seed, const KeyScript& keys = {},
                                   bool* paused = nullptr, bool tutorial = false)
{
    platform::test::TempFolder folder;
    app::AppOptions options;
    options.Headless = true;
    options.Level = level;
    options.Autopilot = true;
    options.Seed = seed;
    options.DataDir = folder.Path();
    app::GameRuntime runtime(options);
    if (!runtime.Open())
        return std::nullopt;
    if (tutorial)
        runtime.Manager()->ShowTutorialWithNextLevel();
    int frame = 0;
    runtime.PumpEvents = [&](engine::Input& input) {
        std::vector<SDL_Event> events;
        if (keys)
            keys(frame, events);
        for (const SDL_Event& event : events)
            input.HandleEvent(event);
    };
    for (; frame < M_MOST_FRAMES && !runtime.Finished(); ++frame)
    {
        runtime.Frame(app::GameRuntime::HEADLESS_FRAME_S);
        if (paused && runtime.Pause() && runtime.Pause()->IsShown())
            *paused = true;
    }
    runtime.Shelf()->Flush();
    return runtime.Recorder()->Last();
}

// What a fresh run of the game makes of a recording: the level's line, or none.
std::optional<std::string> Play(const game::Replay& replay)
{
    platform::test::TempFolder folder;
    app::AppOptions options;
    options.Headless = true;
    options.DataDir = folder.Path();
    app::GameRuntime runtime(options);
    runtime.PlayReplay(replay);
    if (!runtime.Open())
        return std::nullopt;
    for (int frame = 0; frame < M_MOST_FRAMES && !runtime.Finished(); ++frame)
        runtime.Frame(app::GameRuntime::HEADLESS_FRAME_S);
    const std::optional<game::LevelOutcome>& result = runtime.Replay()->Result();
    if (!result)
        return std::nullopt;
    EXPECT_EQ(runtime.Replay()->ReachedClaim(), result->ToLine() == replay.Claim.ToLine());
    return result->ToLine();
}

class ReplayScenarioTest : public ::testing::Test
{
protected:
    void SetUp() override { engine::Log::SetEcho(false); }
    void TearDown() override { engine::Log::SetEcho(true); }
};

TEST_F(ReplayScenarioTest, ARecordedLevelReplaysToTheLineTheRunPrinted)
{
    // The first level with its tutorial and briefing taps, a briefed one, one without a
    // briefing at a harder difficulty, and a later one whose tutorial the settings asked for.
    const struct
    {
        int Level;
        std::uint64_t Seed;
        bool Tutorial;
    } runs[] = {{0, 4, false}, {3, 9, false}, {12, 2, false}, {4, 5, true}};
    for (const auto& run : runs)
    {
        const std::optional<game::Replay> recorded = Record(run.Level, run.Seed, {}, nullptr, run.Tutorial);
        ASSERT_TRUE(recorded) << "level " << run.Level;
        EXPECT_EQ(recorded->Tutorial, run.Level == 0 || run.Tutorial) << "level " << run.Level;
        ASSERT_TRUE(recorded->Claim.Ended) << "level " << run.Level;
        // Through the file, as the player's replays are kept.
        const game::ReplayReadResult read = game::ReplayCodec::Decode(game::ReplayCodec::Encode(*recorded));
        ASSERT_TRUE(read.Replay) << read.Error;
        EXPECT_EQ(Play(*read.Replay), recorded->Claim.ToLine()) << "level " << run.Level;
        // Compact: well under two kilobytes a minute.
        const double minutes = recorded->Seconds() / 60.0;
        EXPECT_LT(game::ReplayCodec::Encode(*recorded).size(), 2048.0 * std::max(minutes, 0.25))
            << "level " << run.Level;
    }
}

TEST_F(ReplayScenarioTest, APauseInTheMiddleOfALevelReplaysAsItWasPlayed)
{
    // Esc pauses the level in play; Enter, the card's main button, plays on.
    bool paused = false;
    const std::optional<game::Replay> recorded = Record(
        7, 8,
        [](int frame, std::vector<SDL_Event>& events) {
            if (frame == 400)
                events.push_back(Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
            else if (frame == 401)
                events.push_back(Key(SDL_KEYUP, SDL_SCANCODE_ESCAPE));
            else if (frame == 470)
                events.push_back(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN));
            else if (frame == 471)
                events.push_back(Key(SDL_KEYUP, SDL_SCANCODE_RETURN));
        },
        &paused);
    ASSERT_TRUE(recorded);
    ASSERT_TRUE(paused);
    ASSERT_TRUE(recorded->Claim.Ended);
    EXPECT_EQ(Play(*recorded), recorded->Claim.ToLine());
}

TEST_F(ReplayScenarioTest, BackToTheStartPlaysTheLevelAgainToTheSameLine)
{
    const std::optional<game::Replay> recorded = Record(5, 6);
    ASSERT_TRUE(recorded);
    platform::test::TempFolder folder;
    app::AppOptions options;
    options.Headless = true;
    options.DataDir = folder.Path();
    app::GameRuntime runtime(options);
    runtime.PlayReplay(*recorded);
    ASSERT_TRUE(runtime.Open());
    for (int pass = 0; pass < 2; ++pass)
    {
        for (int frame = 0; frame < M_MOST_FRAMES && !runtime.Replay()->IsOver(); ++frame)
            runtime.Frame(app::GameRuntime::HEADLESS_FRAME_S);
        ASSERT_TRUE(runtime.Replay()->Result()) << "pass " << pass;
        EXPECT_TRUE(runtime.Replay()->ReachedClaim()) << "pass " << pass << ": " << runtime.Replay()->Result()->ToLine();
        // Half way through the second time, back to the start and on to the end again.
        runtime.RestartReplay();
        if (pass == 0)
            for (int frame = 0; frame < static_cast<int>(recorded->Frames / 2); ++frame)
                runtime.Frame(app::GameRuntime::HEADLESS_FRAME_S);
        if (pass == 0)
            runtime.RestartReplay();
    }
}

TEST_F(ReplayScenarioTest, ATamperedRecordingDoesNotReachItsClaim)
{
    const std::optional<game::Replay> recorded = Record(3, 9);
    ASSERT_TRUE(recorded);
    ASSERT_TRUE(recorded->Claim.Won);
    const struct
    {
        const char* Case;
        void (*Tamper)(game::Replay&);
    } tamperings[] = {
        {"another seed", [](game::Replay& r) { r.Seed ^= 1; }},
        {"the steering cut in half",
         [](game::Replay& r) { r.Steering.resize(r.Steering.size() / 2); }},
        {"one steering run turned the other way",
         [](game::Replay& r) {
             for (game::SteeringRun& run : r.Steering)
                 if (run.Code >= 2 && run.Steps >= 10)
                 {
                     run.Code = run.Code == 2 ? 3 : 2;
                     return;
                 }
         }},
        {"a quicker time claimed", [](game::Replay& r) { r.Claim.GameTime -= 1.0; }},
        {"more boxes claimed", [](game::Replay& r) { ++r.Claim.BoxesSaved; }},
    };
    for (const auto& tampering : tamperings)
    {
        game::Replay replay = *recorded;
        tampering.Tamper(replay);
        const std::optional<std::string> line = Play(replay);
        EXPECT_NE(line, replay.Claim.ToLine()) << tampering.Case;
    }
}

} // namespace
