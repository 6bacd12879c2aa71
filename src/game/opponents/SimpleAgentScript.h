// A pirate ship: a path-following agent on the level's navigation mesh. The level
// generator makes the pirates of a level up front, dormant, and hands each the level's
// speed factor; the pirate manager brings them into play.
#pragma once

#include "engine/core/Component.h"

namespace game
{

class SimpleAgentScript : public engine::Component
{
public:
    // Called once right after the pirate is made, with the level's pirate speed in
    // percent of the pirate's own speed (100 = unchanged).
    void PreInit(float difficultySpeed);

    // The speed factor set by PreInit (percent / 100); 1 before it.
    float DifficultySpeed() const { return m_difficultySpeed; }

private:
    float m_difficultySpeed = 1.0f;
};

} // namespace game
