#include "game/opponents/EnemiesSpawnServices.h"

#include "engine/core/Time.h"

namespace game
{

float EnemiesSpawnServices::_drawInterval(int missileLevel) const
{
    const MinMaxPair DifficultyData::*ranges[3] = {&DifficultyData::RespawnMissiles1,
                                                   &DifficultyData::RespawnMissiles2,
                                                   &DifficultyData::RespawnMissiles3};
    return static_cast<float>((m_difficultyData.*ranges[missileLevel]).RandomValue()) / 1000.0f;
}

void EnemiesSpawnServices::Init(DifficultyData difficultyData, LevelGenerator* levelGenerator)
{
    m_difficultyData = difficultyData;
    m_levelGenerator = levelGenerator;
    for (int i = 0; i < 3; ++i)
    {
        m_missileTimers[i] = 0.0f;
        m_timeMissileSpam[i] = _drawInterval(i);
    }
}

void EnemiesSpawnServices::ForceFixedUpdate()
{
    for (int i = 0; i < 3; ++i)
    {
        m_missileTimers[i] += engine::Time::FIXED_STEP;
        if (m_missileTimers[i] > m_timeMissileSpam[i])
        {
            m_missileTimers[i] -= m_timeMissileSpam[i];
            m_timeMissileSpam[i] = _drawInterval(i);
        }
    }
}

} // namespace game
