// The thin layer over the video-ad service: starts the service when it is made, shows the
// rewarded placement and turns the service's answer into a truth value. It sits on a
// scene object; the service (platform::RewardedVideo) and the deployment's values
// (platform::PlatformConfig: the game's id at the ad service and its test mode) are the
// scene's services.
#pragma once

#include "game/online/LifetimeToken.h"

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

#include <string>

namespace platform
{
class RewardedVideo;
}

namespace game
{

class AdsController : public engine::Component
{
public:
    // One show has ended: true only when the video was watched to the end; skipped, failed
    // or unavailable give false. Raised exactly once per ShowRewardedVideo, on the main thread.
    engine::Signal<AdsController, bool> SignalOnRewardedVideoFinished;

    // Asks the service to show the placement "rewardedVideo". Without a service in the
    // scene the answer is false at once, logged.
    void ShowRewardedVideo();

    // Initialises the service with the game's id.
    void Awake() override;

private:
    platform::RewardedVideo* m_service = nullptr;
    std::string m_gameId;          // the game's id at the ad service (deployment value)
    bool m_enableTestMode = false; // false: production videos
    LifetimeToken m_lifetime;      // answers after this controller has gone are dropped
};

} // namespace game
