#include "game/opponents/SimpleAgentScript.h"

namespace game
{

void SimpleAgentScript::PreInit(float difficultySpeed)
{
    m_difficultySpeed = difficultySpeed / 100.0f;
}

} // namespace game
