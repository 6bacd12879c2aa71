// The video-ad service: shows a rewarded video for a placement and says how it ended.
// Every Show ends with exactly one result, delivered on the main thread through the
// completion queue, also when no video can be shown.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform
{

enum class ShowResult
{
    FINISHED, // watched to the end: the player earns the reward
    SKIPPED,  // closed before the end
    FAILED,   // could not be shown, or never reported back
};

class RewardedVideo
{
public:
    using ShowCallback = std::function<void(ShowResult result)>;

    virtual ~RewardedVideo() = default;

    // Connects to the service under the game's id; testMode asks for test videos.
    // Later calls are ignored.
    virtual void Initialise(const std::string& gameId, bool testMode) = 0;
    // True when Show(placement) would start a video now.
    virtual bool IsReady(std::string_view placement) const = 0;
    // Shows a video of the placement; callback runs exactly once.
    virtual void Show(const std::string& placement, ShowCallback callback) = 0;
};

} // namespace platform
