// The camera's shake: a kick throws the view about its followed spot, hard at first and
// dying away over the kick's length, the same way at any frame rate. It moves the world
// only: the screens and the HUD stay still to be read. It sits after the camera's follow
// stage on the same object and adds its offset to where the follow has put the camera.
#pragma once

#include "game/session/SessionComponent.h"

#include <glm/glm.hpp>

namespace game
{

class CameraShake : public SessionComponent
{
public:
    // Shakes the view up to amplitude world units, dying away over seconds. A stronger
    // kick replaces a weaker one still running; a weaker one is ignored.
    void Kick(float amplitude, float seconds);
    bool IsShaking() const { return m_left > 0.0f; }
    // How far the view stands off its followed spot this frame, world units.
    glm::vec2 Offset() const { return m_offset; }

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    float m_amplitude = 0.0f; // of the running kick
    float m_length = 0.0f;    // seconds, of the running kick
    float m_left = 0.0f;      // seconds still to shake
    glm::vec2 m_offset{0.0f}; // applied to the camera now
};

} // namespace game
