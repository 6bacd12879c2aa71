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
} // namespace

void Random::Seed(std::uint64_t seed) { _generator().seed(seed); }

std::uint64_t Random::Bits() { return _generator()(); }

int Random::Range(int min, int max)
{
    if (max <= min)
        return min;
    return std::uniform_int_distribution<int>(min, max - 1)(_generator());
}

float Random::Range(float min, float max)
{
    if (max <= min)
        return min;
    // uniform_real_distribution is half-open; widen by one ulp so max itself can occur.
    const float upper = std::nextafter(max, max + 1.0f);
    const float value = std::uniform_real_distribution<float>(min, upper)(_generator());
    return value > max ? max : value;
}

float Random::Value() { return Range(0.0f, 1.0f); }

glm::vec3 Random::InsideUnitSphere()
{
    for (;;)
    {
        const glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f)
            return p;
    }
}

glm::vec2 Random::InsideUnitCircle()
{
    for (;;)
    {
        const glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f)
            return p;
    }
}

} // namespace engine
