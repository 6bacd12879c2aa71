// A fixed cloud of stars: maxStars star particles at random inside a sphere of radius
// universeSize around the object, handed to its particle system once at start. It never
// changes afterwards; it moves only with its object.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"

#include <vector>

namespace game
{

class StarfieldServices : public engine::Component
{
public:
    void Start() override;

    // Scene settings.
    int maxStars = 1000;
    int universeSize = 10; // radius of the sphere, world units in the object's space

    std::vector<engine::Particle> points;             // the stars handed over
    engine::ParticleSystem* particleSystem = nullptr; // the object's own, looked up at start when unset

private:
    static constexpr float M_STAR_SIZE = 0.05f; // world units across every star
};

} // namespace game
