// What screens call for a rewarded video. While a video is requested and shown it
// switches off the interactivity of the game's root UI group (the game controller's
// RootUiGroup), so no second request can start; then it forwards the outcome to the
// screens as SignaOnUserEarnedIncentive and switches the group back on. A screen removes
// then adds its handler, calls ShowAds(AdsConstants::ZONE_ID_REWARDED_VIDEO) and removes
// itself in its handler.
#pragma once

#include "game/session/SessionComponent.h"

#include "engine/core/Signal.h"

#include <string>

namespace game
{

class AdsController;

class AdsManager : public SessionComponent
{
public:
    // The outcome of the request: true when the player watched the video to the end and
    // earns the reward. Raised exactly once per ShowAds, after which the UI takes presses again.
    engine::Signal<AdsManager, bool> SignaOnUserEarnedIncentive;

    game::AdsController* AdsController = nullptr; // the scene's ad controller (scene setting)

    // Blocks the UI and shows the placement. Only "rewardedVideo" exists: another
    // placement, or no AdsController, is answered false at once (logged). A call while a
    // request is on its way is ignored (logged); its caller hears the running request's outcome.
    void ShowAds(const std::string& placement);

    // A request is on its way.
    bool IsRequested() const { return m_isRequested; }

private:
    void _onRewardedVideoFinished(bool hasWork);
    void _setUiInteractable(bool interactable);

    std::string m_currentPlacementName; // placement of the request in progress
    bool m_isRequested = false;
    engine::Connection m_videoResult; // the video being shown's answer
};

} // namespace game
