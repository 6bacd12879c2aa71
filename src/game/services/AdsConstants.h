// Placement names at the video-ad service.
#pragma once

namespace game
{

struct AdsConstants
{
    static constexpr const char* ZONE_ID_REWARDED_VIDEO = "rewardedVideo"; // the rewarded video
};

} // namespace game
