// What a menu screen does for the back action (Esc on the desktop, the system's back
// button on a phone). A panel's component that also derives from BackHandler gets the
// action while it is the topmost open screen (ScreenRouter::Back).
#pragma once

namespace game
{

class BackHandler
{
public:
    virtual ~BackHandler() = default;

    // Goes back from this screen (closes it, or leads to the screen before it) and
    // returns true; false when the screen has nowhere to go back to, and the game quits.
    virtual bool OnBack() = 0;
};

} // namespace game
