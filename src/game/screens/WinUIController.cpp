#include "game/screens/WinUIController.h"

namespace game
{

void WinUIController::Init()
{
    Show();
}

void WinUIController::IsHidden()
{
    _raiseInsteadOfHidden(SignalOnContinue);
}

} // namespace game
