// The in-game HUD: the strip at the top of the play view with the goal and cargo labels,
// the score text (saved boxes, "/", the goal) and the row of cargo slots, to which it
// forwards the cargo events, and the pause button (a phone has no Esc). It formats
// nothing itself: the game controller hands it the score text.
#pragma once

#include "game/screens/DefaultDisplayer.h"

#include <string>

namespace engine
{
class UiText;
}

namespace game
{

class CollectibleContainerDisplayer;

class TopIGController : public DefaultDisplayer
{
public:
    // Set on the HUD's template.
    engine::UiText* TxtScore = nullptr;
    engine::UiText* TxtObjectif = nullptr; // goal label
    engine::UiText* TxtCargo = nullptr;    // cargo label
    game::CollectibleContainerDisplayer* CollectibleContainerDisplayer = nullptr;

    // Fills the two labels in the current language, then shows the HUD. daily: the level
    // is the day's field, which the goal label names instead.
    void Init(bool daily = false);
    // Level start: empties the cargo row.
    void Reset();
    // Shows score as it stands ("7/10", or "12" past the goal).
    void SetScore(const std::string& score);
    // A box has been loaded: fills a cargo slot.
    void Collect();
    // The boxes on board were delivered: empties the cargo row.
    void Drop();
    // The pause button: the pause card over the level, while one is in play.
    void Pause();
};

} // namespace game
