// A black hole: pulls every body in its reach towards its centre, zooms the camera in and
// slows the game while the ship is inside its trigger volume, and shrinks the ship or a
// missile that comes within 1 of its centre until it is swallowed there. Works on its
// own object wherever the scenery streaming moves it.
#pragma once

#include "game/session/SessionComponent.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace game
{

class BlackHole : public SessionComponent
{
public:
    // Scene settings.
    float PullRadius = 9.0f;          // world units around the centre that are pulled
    float GravitationalPull = 14.0f;  // strength of the pull
    float MinRadius = 0.2f;           // closer to the centre than this, no pull
    float DistanceMultiplier = 0.05f; // how fast the pull weakens with the squared distance
    std::uint32_t LayersToPull = ~0u; // physics layers whose bodies are pulled

    // The pull on a body of this mass at offset d from the centre (pointing at it), for a
    // fixed step of stepSeconds; zero closer than MinRadius.
    glm::vec2 PullForce(glm::vec2 toCentre, float mass, float stepSeconds) const;

    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::GameObject& other) override;
    void OnTriggerStay(engine::GameObject& other) override;
    void OnTriggerExit(engine::GameObject& other) override;

private:
    static constexpr float M_SPIN_PER_FRAME = 1.0f; // degrees, whatever the frame time
    static constexpr float M_DEATH_SQUARED = 0.1f;  // squared distance from the centre that swallows

    std::vector<engine::GameObject*> m_inReach; // the overlap query's answer, kept for its room
};

} // namespace game
