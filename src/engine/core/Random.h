// The one random generator of the game. Only tests and the --seed flag seed it, so a
// seeded run replays exactly.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace engine
{

class Random
{
public:
    static void Seed(std::uint64_t seed);
    // The next 64 raw bits of the generator: a seed for a part of the run (a level) that
    // must replay on its own, drawn so that a seeded run stays repeatable as a whole.
    static std::uint64_t Bits();
    // An integer in [min, max). Returns min when max <= min.
    static int Range(int min, int max);
    // A float in [min, max], both ends included. Returns min when max <= min.
    static float Range(float min, float max);
    // A float in [0, 1].
    static float Value();
    // A point inside the sphere of radius 1.
    static glm::vec3 InsideUnitSphere();
    // A point inside the circle of radius 1.
    static glm::vec2 InsideUnitCircle();
};

} // namespace engine
