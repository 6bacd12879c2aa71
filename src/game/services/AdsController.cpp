/*
 * Fetches the ad settings and the ad service from the scene in Awake, then turns every show
 * request into a true or false signal. Until Awake has found a service, m_service is null and each
 * request is answered false.
 */
#include "game/services/AdsController.h"

#include "game/services/AdsConstants.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "platform/PlatformConfig.h"
#include "platform/RewardedVideo.h"

namespace game
{

void AdsController::Awake()
{
    if (const platform::PlatformConfig* config = GetScene().Service<platform::PlatformConfig>())
    {
        m_gameId = config->AdGameId;
        m_enableTestMode = config->AdTestMode;
    }
    m_service = GetScene().Service<platform::RewardedVideo>();
    if (m_service)
        m_service->Initialise(m_gameId, m_enableTestMode);
}

void AdsController::ShowRewardedVideo()
{
    if (!m_service)
    {
        engine::Log::Error("[AdsController.ShowRewardedVideo] The scene has no video-ad service: no video");
        SignalOnRewardedVideoFinished.Raise(false);
        return;
    }
    // The answer may come after this controller is destroyed, so the callback checks its watch on
    // m_lifetime before it touches any member.
    m_service->Show(AdsConstants::ZONE_ID_REWARDED_VIDEO,
                    [this, alive = m_lifetime.Watch()](platform::ShowResult result) {
                        if (!alive.expired())
                            SignalOnRewardedVideoFinished.Raise(result == platform::ShowResult::FINISHED);
                    });
}

} // namespace game
