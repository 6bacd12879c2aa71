// The home screen between levels: the invitation to play, the currencies, the ship shop
// and the leaderboard. Today it shows and hides itself with the home and game music and
// starts a level from its play control; the counters, shop and leaderboard come later.
// The end of its exit animation (SignalIsHidden) starts the level.
#pragma once

#include "game/screens/DefaultDisplayer.h"

namespace game
{

class HomeUIController : public DefaultDisplayer
{
public:
    // Shows the screen; called each time the game controller opens it.
    void Init();
    // The base Show, then the home music, looped.
    void Show() override;
    // The base Hide, then the game music, looped.
    void Hide() override;
    // The play control: hides the screen, whose exit then starts the level.
    void Play();
};

} // namespace game
