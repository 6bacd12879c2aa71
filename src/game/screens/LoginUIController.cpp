#include "game/screens/LoginUIController.h"

namespace game
{

void LoginUIController::Init()
{
    Show();
}

} // namespace game
