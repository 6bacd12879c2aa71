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

    // One physics step of the missile, called by the game controller for every missile of
    // the level, launched or not: each decides for itself whether it moves. Missiles are
    // not launched yet, so a dormant missile stays where it is.
    void UpdateMovement() {}

    // The speed factor set by PreInit (percent / 100); 1 before it.
    float DifficultySpeed() const { return m_difficultySpeed; }

    // Dormant (waiting in the level's pool) or exploded; every missile starts dormant.
    bool IsDead() const { return m_isDead; }
    // An off-screen marker follows this missile: set by the markers when they attach one.
    bool HasMarker() const { return m_hasMarker; }
    void SetHasMarker(bool hasMarker) { m_hasMarker = hasMarker; }

private:
    float m_difficultySpeed = 1.0f;
    bool m_isDead = true;
    bool m_hasMarker = false;
};

} // namespace game
