// Launches the level's dormant missiles on three independent timers, one per missile
// kind, each with an interval drawn from the level's difficulty. A launched missile starts
// at one of four offsets from the player's ship, off screen, nose towards the ship. The
// pools are the level generator's: a kind whose missiles are all in flight skips its turn.
#pragma once

#include "game/core/DifficultyData.h"
#include "game/opponents/MissileTypeEnum.h"
#include "game/opponents/ThreatField.h"

#include "game/session/SessionComponent.h"

#include <array>

namespace game
{

class MissileControllerV2;

class EnemiesSpawnServices : public SessionComponent
{
public:
    // Level start: copies the difficulty, keeps the generator, zeroes the timers and draws
    // the three intervals (RespawnMissiles1..3, ms, as seconds).
    void Init(DifficultyData difficultyData, const ThreatField& field);
    // One physics step while playing: each timer counts the step; past its interval it
    // carries the excess over, draws the next interval and launches a dormant missile of
    // its kind, if there is one.
    void ForceFixedUpdate();

    // Read access for tests: seconds counted and current intervals, by missile kind.
    const std::array<float, 3>& MissileTimers() const { return m_missileTimers; }
    const std::array<float, 3>& TimeMissileSpam() const { return m_timeMissileSpam; }

private:
    float _drawInterval(int missileLevel) const;
    // The first dormant missile of this kind in the generator's list; none when all fly.
    MissileControllerV2* _getMissile(MissileTypeEnum type) const;
    void _launch(MissileTypeEnum type);

    std::array<float, 3> m_missileTimers{};   // seconds counted by each kind's timer
    std::array<float, 3> m_timeMissileSpam{}; // current launch interval of each kind, seconds
    DifficultyData m_difficultyData;
    ThreatField m_field;                          // the level's, from Init
    std::array<bool, 3> m_hasReportedEmptyPool{}; // one line per kind and level when none is free
};

} // namespace game
