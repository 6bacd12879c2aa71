#include "game/screens/WinUIController.h"

namespace game
{

void WinUIController::Init()
{
    Show();
}

void WinUIController::IsHidden()
{
    if (SignalOnContinue.HasListeners())
        SignalOnContinue.Raise();
    else
        DefaultDisplayer::IsHidden();
}

} // namespace game
