// The game's slow-motion factor: 1 normally, 0.8 inside a black hole's or planet's pull
// zone, and swept down to 0 and back by the pulse booster. The ship's thrust and the
// pirates' movement multiply it in.
#pragma once

#include "game/session/SessionComponent.h"

namespace game
{

class SimpleSlowSystem : public SessionComponent
{
public:
    static constexpr float DEFAULT_SPEED = 1.0f;
    static constexpr float LOWER_SPEED = 0.8f;

    // The run's factor (the session's); null before it is made and after it is destroyed.
    static SimpleSlowSystem* Instance();

    // The current factor, 0 (standstill) to 1 (normal speed).
    float Speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }

    void Awake() override;
    void OnDestroy() override;

private:
    float m_speed = DEFAULT_SPEED;
};

} // namespace game
