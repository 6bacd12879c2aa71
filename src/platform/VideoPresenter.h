// What the embedded video service draws through: the game's ad overlay implements it to
// play a short stand-in for a video, with or without a skip control.
#pragma once

#include <functional>

namespace platform
{

class VideoPresenter
{
public:
    // The presenter calls this once, on the main thread: true when the stand-in played
    // to the end, false when the player skipped it. Calls after the first are ignored.
    using EndCallback = std::function<void(bool finished)>;

    virtual ~VideoPresenter() = default;

    // Shows the stand-in for seconds of real time; skippable shows the skip control.
    virtual void StartVideo(float seconds, bool skippable, EndCallback onEnd) = 0;
    // Takes the stand-in down without an answer (its request has timed out).
    virtual void StopVideo() = 0;
};

} // namespace platform
