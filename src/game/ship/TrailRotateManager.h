// The ship's two side trails: they grow to half a second of length while the ship turns
// and shrink back when it flies straight, each change over half a second; the speed-up
// booster holds both at full length. The flight controller tells it each step whether
// the ship turns; the ramps advance every frame.
#pragma once

#include "engine/core/Component.h"

namespace engine
{
class TrailRenderer;
}

namespace game
{

class TrailRotateManager : public engine::Component
{
public:
    static constexpr float M_START_TIMER = 0.5f;        // seconds of the grow ramp
    static constexpr float M_STOP_TIMER = 0.5f;         // seconds of the shrink ramp
    static constexpr float M_DEFAULT_TRAIL_SIZE = 0.5f; // trail length while turning, seconds

    // Once per physics step: whether the ship turns right or left sets both trails'
    // target (full while turning, none otherwise). Nothing while forced on.
    void Update(bool isRight, bool isLeft);
    // The speed-up booster: both trails are 1 s long at once, whatever the turns.
    void ForceActive();
    // Lets the trails follow the turns again; they keep their length until the next ramp.
    void ForceDeactive();
    // Erases both trails' points (around a jump, so no line crosses the map).
    void Clear();

    bool IsForceActive() const { return m_forceActive; }

    // Scene settings.
    engine::TrailRenderer* TrailLeft = nullptr;
    engine::TrailRenderer* TrailRight = nullptr;

    // Each frame: advances the ramps.
    void Update() override;

private:
    static constexpr float M_FORCED_TRAIL_SIZE = 1.0f; // trail length during the speed-up, seconds

    struct Ramp
    {
        float Size = 0.0f;         // start length of the ramp; equals NextSize when none runs
        float NextSize = 0.0f;     // target length
        float CurrentTimer = 0.0f; // seconds elapsed
        float MaxTimer = 0.0f;     // seconds it lasts
    };

    static void _target(engine::TrailRenderer* trail, Ramp& ramp, float size, float duration);
    static void _advance(engine::TrailRenderer* trail, Ramp& ramp, float dt);

    Ramp m_trailRight;
    Ramp m_trailLeft;
    bool m_forceActive = false;
};

} // namespace game
