#include "engine/core/Random.h"

#include <cmath>
#include <random>

namespace engine
{
namespace
{
std::mt19937_64& _generator()
{
    static std::mt19937_64 s_generator(std::random_device{}());
    return s_generator;
}

// The draws are spelled out rather than left to <random>'s distributions, whose
// algorithms differ between standard libraries: a seed replays the same run on every
// build of the game, the page's included. These are the algorithms of GCC's library, so
// the desktop's seeded runs stay as they were.

// A whole number in [0, range): the high half of a 64 x 64-bit product, redrawn in the
// rare case that would favour some values (Lemire's method).
std::uint64_t _below(std::mt19937_64& generator, std::uint64_t range)
{
    unsigned __int128 product = static_cast<unsigned __int128>(generator()) * range;
    auto low = static_cast<std::uint64_t>(product);
    if (low < range)
    {
        const std::uint64_t threshold = -range % range;
        while (low < threshold)
        {
            product = static_cast<unsigned __int128>(generator()) * range;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<std::uint64_t>(product >> 64);
}

// A float in [0, 1): one 64-bit draw scaled by 2^-64, kept below 1 after rounding.
float _unit(std::mt19937_64& generator)
{
    const float value = static_cast<float>(generator()) / 18446744073709551616.0f;
    return value >= 1.0f ? std::nextafter(1.0f, 0.0f) : value;
}

std::mt19937_64& _lookGenerator()
{
    static std::mt19937_64 s_generator(std::random_device{}());
    return s_generator;
}

} // namespace

RandomState Random::Save()
{
    return {_generator(), _lookGenerator()};
}

void Random::Restore(const RandomState& state)
{
    _generator() = state.Game;
    _lookGenerator() = state.Look;
}

namespace
{
// The look's stream starts from the game's seed, offset so the two never run alike.
constexpr std::uint64_t M_LOOK_SEED_OFFSET = 0x9E3779B97F4A7C15ull;

int _range(std::mt19937_64& generator, int min, int max)
{
    if (max <= min)
        return min;
    const auto range = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(static_cast<std::uint32_t>(min) + static_cast<std::uint32_t>(_below(generator, range)));
}

float _range(std::mt19937_64& generator, float min, float max)
{
    if (max <= min)
        return min;
    // The draw is half-open; widen by one ulp so max itself can occur.
    const float upper = std::nextafter(max, max + 1.0f);
    const float value = _unit(generator) * (upper - min) + min;
    return value > max ? max : value;
}

glm::vec3 _insideUnitSphere(std::mt19937_64& generator)
{
    for (;;)
    {
        const glm::vec3 p(_range(generator, -1.0f, 1.0f), _range(generator, -1.0f, 1.0f),
                          _range(generator, -1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f)
            return p;
    }
}

glm::vec2 _insideUnitCircle(std::mt19937_64& generator)
{
    for (;;)
    {
        const glm::vec2 p(_range(generator, -1.0f, 1.0f), _range(generator, -1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f)
            return p;
    }
}
} // namespace

void Random::Seed(std::uint64_t seed)
{
    _generator().seed(seed);
    _lookGenerator().seed(seed + M_LOOK_SEED_OFFSET);
}

std::uint64_t Random::Bits() { return _generator()(); }
int Random::Range(int min, int max) { return _range(_generator(), min, max); }
float Random::Range(float min, float max) { return _range(_generator(), min, max); }
float Random::Value() { return Range(0.0f, 1.0f); }
glm::vec3 Random::InsideUnitSphere() { return _insideUnitSphere(_generator()); }
glm::vec2 Random::InsideUnitCircle() { return _insideUnitCircle(_generator()); }

int LookRandom::Range(int min, int max) { return _range(_lookGenerator(), min, max); }
float LookRandom::Range(float min, float max) { return _range(_lookGenerator(), min, max); }
glm::vec3 LookRandom::InsideUnitSphere() { return _insideUnitSphere(_lookGenerator()); }
glm::vec2 LookRandom::InsideUnitCircle() { return _insideUnitCircle(_lookGenerator()); }

} // namespace engine
