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

    // Dormant (waiting in the level's pool) or dead; every pirate starts dormant.
    bool IsDead() const { return m_isDead; }
    // An off-screen marker follows this pirate: set by the markers when they attach one.
    bool HasMarker() const { return m_hasMarker; }
    void SetHasMarker(bool hasMarker) { m_hasMarker = hasMarker; }

private:
    float m_difficultySpeed = 1.0f;
    bool m_isDead = true;
    bool m_hasMarker = false;
};

} // namespace game
