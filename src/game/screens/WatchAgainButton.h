// The "watch again" button of the win and lose screens: the level just played is shown
// once more as it was played. The screen's router offers it only when the controller can
// show the level again (its recording is whole: the level was not revived); pressed, it
// tells its listener once per offer.
#pragma once

#include "game/session/SessionComponent.h"

#include "engine/core/Signal.h"

namespace engine
{
class UiButton;
class UiText;
} // namespace engine

namespace game
{

class WatchAgainButton : public SessionComponent
{
public:
    // The player pressed the button while it was offered.
    engine::Signal<WatchAgainButton> SignalWatch;

    // Set on the template.
    engine::UiButton* Button = nullptr;
    engine::UiText* Label = nullptr;

    // Shown with its label in the player's language, or hidden.
    void Offer(bool offered);
    bool IsOffered() const { return m_offered; }

    void Awake() override;
    void OnDestroy() override;

private:
    void _onClick();

    bool m_offered = false;
    engine::Connection m_click;
};

} // namespace game
