/*
 * Counts three timers in physics steps and, when one passes its interval, launches a dormant
 * missile of the matching kind. Init must come first, since it supplies the difficulty ranges and
 * the field that later calls read. ForceFixedUpdate drives the rest through _launch, which picks a
 * missile from the field's pool, places it, turns it and starts it. One index serves as timer,
 * range and missile kind alike.
 */
#include "game/opponents/EnemiesSpawnServices.h"

#include "game/opponents/LaunchPlacement.h"
#include "game/opponents/MissileControllerV2.h"
#include "game/ship/SpaceShipBase.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <cstdio>

namespace game
{

float EnemiesSpawnServices::_drawInterval(int missileLevel) const
{
    // Maps 0, 1 and 2 to the three ranges, so missileLevel must stay within 0..2. The draw is in
    // milliseconds and the timers in seconds: 2500 becomes 2.5.
    const MinMaxPair DifficultyData::*ranges[3] = {&DifficultyData::RespawnMissiles1,
                                                   &DifficultyData::RespawnMissiles2,
                                                   &DifficultyData::RespawnMissiles3};
    return static_cast<float>((m_difficultyData.*ranges[missileLevel]).RandomValue()) / 1000.0f;
}

void EnemiesSpawnServices::Init(DifficultyData difficultyData, const ThreatField& field)
{
    m_difficultyData = difficultyData;
    m_field = field;
    for (int i = 0; i < 3; ++i)
    {
        m_missileTimers[i] = 0.0f;
        m_timeMissileSpam[i] = _drawInterval(i);
        m_hasReportedEmptyPool[i] = false;
    }
}

void EnemiesSpawnServices::ForceFixedUpdate()
{
    for (int i = 0; i < 3; ++i)
    {
        m_missileTimers[i] += engine::Time::FIXED_STEP;
        if (m_missileTimers[i] > m_timeMissileSpam[i])
        {
            // The old interval has to come off before the new one is drawn. Keeping the excess
            // stops step rounding from adding up: 2.51 against 2.50 leaves 0.01.
            m_missileTimers[i] -= m_timeMissileSpam[i];
            m_timeMissileSpam[i] = _drawInterval(i);
            _launch(static_cast<MissileTypeEnum>(i));
        }
    }
}

MissileControllerV2* EnemiesSpawnServices::_getMissile(MissileTypeEnum type) const
{
    if (!m_field.Missiles)
        return nullptr;
    for (MissileControllerV2* missile : *m_field.Missiles)
        if (missile->MissileType == type && missile->IsDead())
            return missile;
    return nullptr;
}

void EnemiesSpawnServices::_launch(MissileTypeEnum type)
{
    const int kind = static_cast<int>(type);
    MissileControllerV2* missile = _getMissile(type);
    engine::Transform* ship = Session().SpaceShip ? &Session().SpaceShip->GetTransform() : nullptr;
    if (!missile || !ship)
    {
        // Normal once the kind's pool is all in flight: the turn is skipped, the timer runs on.
        if (!m_hasReportedEmptyPool[kind])
            engine::Log::Info("[EnemiesSpawnServices] No dormant missile of level " +
                              std::to_string(kind + 1) +
                              " to launch; that level's launches wait for one to explode");
        m_hasReportedEmptyPool[kind] = true;
        return;
    }
    const glm::vec2 start = LaunchPlacement(m_field, glm::vec2(ship->Position()));
    engine::Transform& transform = missile->GetTransform();
    transform.SetPosition(glm::vec3(start, 0.0f));
    // The angle is worked out from the position, so this follows SetPosition; Init comes last and
    // shows the missile already in place.
    FaceTowards(transform, glm::vec2(ship->Position()));
    missile->Init();

    char line[128];
    std::snprintf(line, sizeof(line), "[EnemiesSpawnServices] Missile of level %d launched at (%.1f, %.1f)",
                  kind + 1, start.x, start.y);
    engine::Log::Info(line);
}

} // namespace game
