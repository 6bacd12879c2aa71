#include "engine/core/Random.h"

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
    return std::uniform_int_distribution<int>(min, max - 1)(generator);
}

float _range(std::mt19937_64& generator, float min, float max)
{
    if (max <= min)
        return min;
    // uniform_real_distribution is half-open; widen by one ulp so max itself can occur.
    const float upper = std::nextafter(max, max + 1.0f);
    const float value = std::uniform_real_distribution<float>(min, upper)(generator);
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
