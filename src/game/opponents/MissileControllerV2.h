// A homing missile. The level generator makes every missile of a level up front, dormant,
// and hands each the level's speed factor; the missile spawner launches them.
#pragma once

#include "engine/core/Component.h"

namespace game
{

class MissileControllerV2 : public engine::Component
{
public:
    // Called once right after the missile is made, with the level's missile speed in
    // percent of the missile's own speed (100 = unchanged).
    void PreInit(float difficultySpeed);

    // The speed factor set by PreInit (percent / 100); 1 before it.
    float DifficultySpeed() const { return m_difficultySpeed; }

private:
    float m_difficultySpeed = 1.0f;
};

} // namespace game
