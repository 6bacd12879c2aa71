#include "game/screens/LoseUIController.h"

namespace game
{

void LoseUIController::Init()
{
    Show();
}

void LoseUIController::IsHidden()
{
    _raiseInsteadOfHidden(SignalOnContinue);
}

} // namespace game
