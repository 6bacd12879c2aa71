#include "game/opponents/MissileControllerV2.h"

namespace game
{

void MissileControllerV2::PreInit(float difficultySpeed)
{
    m_difficultySpeed = difficultySpeed / 100.0f;
}

} // namespace game
