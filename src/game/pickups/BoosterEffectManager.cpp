/*
 * Runs the ship's timed boosters. ActiveBooster shows the effect and adds its time to
 * m_allTimedBooster, and Update counts that time down and hides the effect at zero. The slots in
 * m_allBoosterActive name the kinds being counted; an ended kind leaves NONE behind, to be reused
 * by a later pickup.
 */
#include "game/pickups/BoosterEffectManager.h"

#include "game/core/LevelObjectTypeEnumExtension.h"
#include "game/pickups/BoosterBase.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace game
{
namespace
{

// A time of zero or less leaves out the "s left" part, which is how Update logs an ending.
void _log(const char* what, LevelObjectTypeEnum type, float seconds)
{
    if (seconds <= 0.0f)
    {
        engine::Log::Info(std::string("[BoosterEffectManager] ") +
                          LevelObjectTypeEnumExtension::ToString(type) + " " + what);
        return;
    }
    char line[120];
    std::snprintf(line, sizeof(line), "[BoosterEffectManager] %s %s, %.1f s left",
                  LevelObjectTypeEnumExtension::ToString(type), what, seconds);
    engine::Log::Info(line);
}

} // namespace

void BoosterEffectManager::ActiveBooster(LevelObjectTypeEnum type)
{
    BoosterBase* booster = _getBooster(type);
    if (!booster)
    {
        engine::Log::Warning(std::string("[BoosterEffectManager] The ship has no effect for ") +
                             LevelObjectTypeEnumExtension::ToString(type) + ": the pickup starts nothing");
        return;
    }
    booster->Active();
    const auto timed = m_allTimedBooster.find(type);
    // Read before the time is added, since afterwards it would always be positive for a normal
    // effect. An ended kind keeps its entry at 0, so with a TimeEffect of 5 the next pickup gives
    // 5 and logs "started"; with 3.2 seconds left it gives 8.2 and logs "extended".
    const bool running = timed != m_allTimedBooster.end() && timed->second > 0.0f;
    if (timed != m_allTimedBooster.end())
        timed->second += booster->TimeEffect;
    else
        m_allTimedBooster.emplace(type, booster->TimeEffect);
    // One slot per kind: a second pickup only adds time, so the countdown runs at one pace.
    if (std::find(m_allBoosterActive.begin(), m_allBoosterActive.end(), type) == m_allBoosterActive.end())
    {
        const int free = _getFreeIndex();
        if (free >= 0)
            m_allBoosterActive[static_cast<std::size_t>(free)] = type;
        else
            m_allBoosterActive.push_back(type);
    }
    _log(running ? "extended" : "started", type, m_allTimedBooster[type]);
}

bool BoosterEffectManager::IsBoosterActive(LevelObjectTypeEnum type) const
{
    return RemainingTime(type) > 0.0f;
}

float BoosterEffectManager::RemainingTime(LevelObjectTypeEnum type) const
{
    const auto timed = m_allTimedBooster.find(type);
    // A kind never picked up and one that has run out both give 0.
    return timed == m_allTimedBooster.end() ? 0.0f : timed->second;
}

void BoosterEffectManager::DeactiveAll()
{
    // Hides the effects but keeps slots and times, so the countdown goes on. Clear has to follow,
    // not precede, this call when both are wanted, because it empties the list walked here.
    for (const LevelObjectTypeEnum type : m_allBoosterActive)
        if (type != LevelObjectTypeEnum::NONE)
            if (BoosterBase* booster = _getBooster(type))
                booster->Deactive();
}

void BoosterEffectManager::Clear()
{
    m_allBoosterActive.clear();
    m_allTimedBooster.clear();
}

void BoosterEffectManager::Update()
{
    const float dt = engine::Time::DeltaTime();
    // Taken by reference so that an ended slot can be set to NONE in place; erasing it would upset
    // the loop.
    for (LevelObjectTypeEnum& slot : m_allBoosterActive)
    {
        if (slot == LevelObjectTypeEnum::NONE)
            continue;
        const auto timed = m_allTimedBooster.find(slot);
        if (timed == m_allTimedBooster.end())
            continue;
        timed->second -= dt;
        if (timed->second > 0.0f)
            continue;
        // Set to exactly 0 so that the overshoot of the last frame is not taken off the next
        // pickup's time.
        timed->second = 0.0f;
        // Copied because the slot is overwritten before the effect is looked up and logged.
        const LevelObjectTypeEnum ended = slot;
        slot = LevelObjectTypeEnum::NONE;
        if (BoosterBase* booster = _getBooster(ended))
            booster->Deactive();
        _log("ended", ended, 0.0f);
    }
}

BoosterBase* BoosterEffectManager::_getBooster(LevelObjectTypeEnum type) const
{
    // Null entries are skipped, and the first effect of a kind wins if several share it.
    for (BoosterBase* booster : AllBoosterAvailable)
        if (booster && booster->Type == type)
            return booster;
    return nullptr;
}

int BoosterEffectManager::_getFreeIndex() const
{
    const auto free =
        std::find(m_allBoosterActive.begin(), m_allBoosterActive.end(), LevelObjectTypeEnum::NONE);
    return free == m_allBoosterActive.end() ? -1 : static_cast<int>(free - m_allBoosterActive.begin());
}

} // namespace game
