// The line along the bottom of a replay in a window: that it is a replay, its speed, that
// it is paused or has ended, and the keys that work it.
#pragma once

namespace engine
{
class UiCanvas;
class UiText;
} // namespace engine

namespace app
{

class ReplayBanner
{
public:
    explicit ReplayBanner(engine::UiCanvas& canvas);
    // Says the speed (1, 2 or 4), that the playback is paused, or that its level has ended.
    void Show(int speed, bool paused, bool ended);

private:
    engine::UiText* m_text = nullptr;
};

} // namespace app
