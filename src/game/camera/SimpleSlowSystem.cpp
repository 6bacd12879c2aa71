#include "game/camera/SimpleSlowSystem.h"

namespace game
{

void SimpleSlowSystem::Awake()
{
    Instance = this;
}

void SimpleSlowSystem::OnDestroy()
{
    if (Instance == this)
        Instance = nullptr;
}

} // namespace game
