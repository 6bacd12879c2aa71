/*
 * Lets one video request through at a time and reports its result by SignaOnUserEarnedIncentive.
 * ShowAds blocks the root UI group and _onRewardedVideoFinished frees it, with m_isRequested
 * marking the time between. Requests that cannot be shown take the same path with a false result.
 */
#include "game/services/AdsManager.h"

#include "game/services/AdsConstants.h"
#include "game/services/AdsController.h"
#include "game/session/GameSession.h"

#include "engine/core/Log.h"
#include "engine/ui/UiGroup.h"

namespace game
{

void AdsManager::ShowAds(const std::string& placement)
{
    if (m_isRequested)
    {
        engine::Log::Warning("[AdsManager.ShowAds] A video is already requested; '" + placement +
                             "' waits for it");
        return;
    }
    _setUiInteractable(false);
    m_currentPlacementName = placement;
    m_isRequested = true;
    if (placement != AdsConstants::ZONE_ID_REWARDED_VIDEO || !AdsController)
    {
        // Nothing can answer this request: answering now keeps the UI from staying blocked.
        engine::Log::Warning("[AdsManager.ShowAds] No video for placement '" + placement +
                             (AdsController ? "'" : "' (no ad controller)") + ": not watched");
        _onRewardedVideoFinished(false);
        return;
    }
    // Connected before the show is asked for, because the controller answers at once when the
    // scene has no video service.
    m_videoResult =
        AdsController->SignalOnRewardedVideoFinished.Connect(this, &AdsManager::_onRewardedVideoFinished);
    AdsController->ShowRewardedVideo();
}

void AdsManager::_onRewardedVideoFinished(bool hasWork)
{
    // The connection and the flag are cleared before the raise, so a handler can call ShowAds from
    // inside it without being turned away.
    m_videoResult.Disconnect();
    m_isRequested = false;
    SignaOnUserEarnedIncentive.Raise(hasWork);
    if (!m_isRequested) // a handler may have asked for the next video already
        _setUiInteractable(true);
}

void AdsManager::_setUiInteractable(bool interactable)
{
    if (engine::UiGroup* root = Session().RootUiGroup)
        root->Interactable = interactable;
}

} // namespace game
