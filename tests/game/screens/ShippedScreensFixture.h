// The game flow with the home, win and lose screens the game ships (their layouts and
// animations as the player sees them) in place of the quick stand-ins, and a rewarded
// video service whose answer the test gives. Frames are 0.02 s of game time.
#pragma once

#include "game/core/GameState.h"
#include "game/flow/GameFlowFixture.h"

#include "game/screens/ShipShopController.h"
#include "game/services/AdsController.h"
#include "game/services/AdsManager.h"
#include "platform/RewardedVideo.h"
#include "scene/TemplateLibrary.h"

#include "engine/ui/UiButton.h"

#include "support/PressButton.h"

#include <functional>
#include <string>
#include <vector>

namespace game::test
{

// Holds each show's answer until the test gives it.
class ScriptedVideo : public platform::RewardedVideo
{
public:
    void Initialise(const std::string&, bool) override {}
    bool IsReady(std::string_view) const override { return true; }
    void Show(const std::string&, ShowCallback callback) override
    {
        ++Shows;
        m_pending.push_back(std::move(callback));
    }
    // Ends the oldest show still playing.
    void Answer(platform::ShowResult result)
    {
        ASSERT_FALSE(m_pending.empty()) << "no video is playing";
        ShowCallback callback = std::move(m_pending.front());
        m_pending.erase(m_pending.begin());
        callback(result);
    }
    int Shows = 0;

private:
    std::vector<ShowCallback> m_pending;
};

class ShippedScreensFixture : public GameFlowFixture
{
protected:
    ShippedScreensFixture()
    {
        const auto* library = scene.Service<scene::TemplateLibrary>();
        manager->HomeUIControllerTemplate = library->Find("HomeUIController");
        manager->WinUIControllerTemplate = library->Find("WinUIController");
        manager->LoseUIControllerTemplate = library->Find("LoseUIController");
        services->AllShipSprites = {"ship/skin-01.svg", "ship/skin-02.svg", "ship/skin-03.svg",
                                    "ship/skin-04.svg", "ship/skin-05.svg", "ship/skin-06.svg",
                                    "ship/skin-07.svg", "ship/skin-08.svg"};
        // The game's ad manager asks this service through a controller made after it.
        auto scripted = std::make_unique<ScriptedVideo>();
        video = scripted.get();
        scene.AddService<platform::RewardedVideo>(std::move(scripted));
        manager->AdsManager->AdsController =
            &scene.CreateObject("TestAdsController").AddComponent<AdsController>();
    }

    // The shipped screens in the cache; null when there is none (never makes one).
    HomeUIController* Home()
    {
        return manager->HasPanel(manager->HomeUIControllerTemplate) ? manager->HomeUIController() : nullptr;
    }
    WinUIController* Win()
    {
        return manager->HasPanel(manager->WinUIControllerTemplate) ? manager->WinUIController() : nullptr;
    }
    LoseUIController* Lose()
    {
        return manager->HasPanel(manager->LoseUIControllerTemplate) ? manager->LoseUIController() : nullptr;
    }

    template <typename Done> bool RunUntil(Done done, int maxFrames = 500)
    {
        for (int frame = 0; frame < maxFrames && !done(); ++frame)
            Frames(1);
        return done();
    }
    // Signs in and waits for the shipped home screen's entry to end.
    void OpenHome()
    {
        SucceedLogin();
        ASSERT_TRUE(RunUntil([this] { return Home() && !manager->HasPanel(&loginTemplate); }));
        Frames(30);
    }
    // From the home screen, plays level index `level` (no briefing from index 6 on).
    void PlayLevel(int level = 6)
    {
        Player::Instance().CurrLevel = level;
        Home()->Play();
        ASSERT_TRUE(RunUntil([] { return GameManager::STATE() == GameState::PLAYING; }));
    }
    void WinLevel()
    {
        PickUpBoxes(manager->CurrentGoal());
        SaveBoxes();
        ASSERT_NE(Win(), nullptr);
        Frames(40); // the reward panel's entry
    }
    ShipShopController& Shop() { return *Home()->ShipShopController; }
    int Writes(const std::string& field) const
    {
        int count = 0;
        for (const auto& write : store.Writes)
            count += write.first == field;
        return count;
    }

    ScriptedVideo* video = nullptr;
};

} // namespace game::test
