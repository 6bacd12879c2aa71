// The game's random generator, and the look's beside it. Tests, the --seed flag and a
// level's start (with a draw of the generator itself) seed them, so a seeded run replays
// exactly and so does a recorded level.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include <random>

namespace engine
{

// Where the game's generator and the look's stand.
struct RandomState
{
    std::mt19937_64 Game;
    std::mt19937_64 Look;

    friend bool operator==(const RandomState&, const RandomState&) = default;
};

class Random
{
public:
    // Where both generators stand, and putting them back there: a part of the run that
    // must leave no trace on what follows (a level watched again) draws in between.
    static RandomState Save();
    static void Restore(const RandomState& state);
    // Seeds the game's generator and the look's (from the same seed).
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

// The look's own generator: particles, background stars, which of several sounds or radio
// lines comes. What it draws never moves the game's generator, so that what is shown or
// heard (an effect still playing from the last level, a muted sound) cannot change what is
// played. The same calls as Random.
class LookRandom
{
public:
    static int Range(int min, int max);
    static float Range(float min, float max);
    static glm::vec3 InsideUnitSphere();
    static glm::vec2 InsideUnitCircle();
};

} // namespace engine
