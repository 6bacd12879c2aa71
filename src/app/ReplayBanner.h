// The line along the bottom of a replay in a window: that it is a replay, its speed or
// that it is paused, and the keys that work it.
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
    // Says the speed (1, 2 or 4) or that the playback is paused.
    void Show(int speed, bool paused);

private:
    engine::UiText* m_text = nullptr;
};

} // namespace app
