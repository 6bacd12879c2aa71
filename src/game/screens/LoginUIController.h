// The login screen shown at start: it signs the player in, loads the profile and the
// difficulties, and reports success. Today it only shows itself; the sign-in steps come
// later, so SignalLoginSucceed is raised by whoever completes them.
#pragma once

#include "game/screens/DefaultDisplayer.h"

namespace game
{

class LoginUIController : public DefaultDisplayer
{
public:
    // The player and the difficulty table are loaded.
    engine::Signal<> SignalLoginSucceed;

    // Shows the screen (its entry animation "Play").
    void Init();
};

} // namespace game
