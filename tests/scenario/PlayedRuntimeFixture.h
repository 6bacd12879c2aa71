// The runtime the player runs, headless, in a data folder of the test's own, with the
// player's hands on it: a finger's taps (the press in one frame, the lift in the next) and
// any other input events (keys, the mouse) delivered at the start of the next frame.
#pragma once

#include "app/GameRuntime.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "game/flow/GameManager.h"
#include "platform/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class PlayedRuntimeFixture : public ::testing::Test
{
protected:
    static constexpr int M_FINGER_ID = 7;

    void TearDown() override { m_runtime.reset(); }

    // Opens the runtime on `options`, headless and in the test's data folder; the folder
    // stays for the whole test, so that a second Open is the same player starting again.
    void OpenRuntime(app::AppOptions options)
    {
        options.Headless = true;
        options.DataDir = m_folder.Path();
        m_runtime = std::make_unique<app::GameRuntime>(options);
        ASSERT_TRUE(m_runtime->Open());
        m_runtime->PumpEvents = [this](engine::Input& input) {
            if (m_lift)
                input.InjectTouch(M_FINGER_ID, *std::exchange(m_lift, std::nullopt), engine::TouchPhase::ENDED);
            if (m_press)
            {
                input.InjectTouch(M_FINGER_ID, *m_press, engine::TouchPhase::BEGAN);
                m_lift = std::exchange(m_press, std::nullopt);
            }
            for (const SDL_Event& event : std::exchange(m_events, {}))
                input.HandleEvent(event);
        };
    }

    // Closes the game and empties its data folder: the next Open is a new player.
    void CloseAndForgetThePlayer()
    {
        m_runtime.reset();
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
            std::filesystem::remove_all(entry.path());
    }

    // Runs frames until done() or the frame budget is spent; true when done.
    template <typename Done> bool RunUntil(Done done, int maxFrames)
    {
        for (int frame = 0; frame < maxFrames && !done(); ++frame)
            m_runtime->Frame(app::GameRuntime::HEADLESS_FRAME_S);
        return done();
    }
    // Runs frames, fewer when the game quits on the way.
    void Run(int frames)
    {
        for (int frame = 0; frame < frames && !m_runtime->Finished(); ++frame)
            m_runtime->Frame(app::GameRuntime::HEADLESS_FRAME_S);
    }

    // A finger's tap at a point of the screen, taken by the next two frames.
    void TapAt(glm::vec2 point) { m_press = point; }
    // A player's tap on the middle of a shown element, then a few frames for the click.
    void Tap(const engine::GameObject& element)
    {
        ASSERT_TRUE(element.ActiveInHierarchy()) << element.Name() << " is not shown";
        TapAt(Middle(element));
        Run(3);
    }
    void Tap(const engine::UiButton* button)
    {
        ASSERT_NE(button, nullptr);
        Tap(button->Object());
    }
    // An input event (a key, the mouse) delivered at the start of the next frame.
    void Deliver(const SDL_Event& event) { m_events.push_back(event); }

    static glm::vec2 Middle(const engine::GameObject& element)
    {
        const SDL_FRect place = element.GetComponent<engine::RectTransform>()->ScreenRect();
        return {place.x + place.w * 0.5f, place.y + place.h * 0.5f};
    }

    game::GameManager& Manager() { return *m_runtime->Manager(); }

    platform::test::TempFolder m_folder;
    std::unique_ptr<app::GameRuntime> m_runtime;

private:
    std::optional<glm::vec2> m_press;
    std::optional<glm::vec2> m_lift;
    std::vector<SDL_Event> m_events;
};
