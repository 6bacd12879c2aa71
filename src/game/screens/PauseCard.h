// The card over a paused level. While it shows, game time stands still: the world, the
// HUD, every routine and animation wait where they are, while the card itself pops in on
// real time. Its resume button takes the level on where it stopped; its home button
// abandons the level for the home screen; its quit button (on the desktop only: a phone's
// game is left by the system's means) or a second back action, which the program handles,
// ends the game.
#pragma once

#include "game/session/SessionComponent.h"

#include "engine/core/Signal.h"

namespace engine
{
class Opacity;
class Transform;
class UiText;
} // namespace engine

namespace game
{

class PauseCard : public SessionComponent
{
public:
    // The player chose to quit the game from the card.
    engine::Signal<PauseCard> SignalQuit;
    // The player chose to leave the level for the home screen; game time runs again.
    engine::Signal<PauseCard> SignalHome;

    // Scene settings: set on the card's template.
    engine::Transform* Card = nullptr; // scaled as it pops in
    engine::Opacity* Fade = nullptr;   // the whole card's opacity, faded in
    engine::UiText* TxtTitle = nullptr;
    engine::UiText* TxtResume = nullptr;
    engine::UiText* TxtQuit = nullptr; // none where the game offers no quit
    engine::UiText* TxtHome = nullptr;
    engine::UiText* TxtHint = nullptr;

    static constexpr float M_POP_S = 0.22f; // the pop-in's length in real seconds

    // Shows the card in the current language and stops game time. Nothing when shown.
    void Show();
    // Hides the card and lets game time run again at the pace it had. Nothing when hidden.
    void Resume();
    bool IsShown() const { return m_shown; }
    // The quit button: raises SignalQuit.
    void Quit();
    // The home button: hides the card as Resume does, then raises SignalHome.
    void Home();

    void Update() override;
    void OnDestroy() override;

private:
    float m_timeScale = 1.0f; // game time's pace before the pause
    float m_shownFor = 0.0f;  // real seconds since Show
    bool m_shown = false;
};

} // namespace game
