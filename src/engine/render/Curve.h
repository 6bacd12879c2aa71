// A value that changes over a normalised time 0..1, given as keys with linear
// interpolation between them: particle size and colour over their life, trail width and
// colour along their length. Without keys it is 1 (no change).
#pragma once

#include <glm/glm.hpp>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace engine
{

template <typename T> class Curve
{
public:
    struct Key
    {
        float Time; // 0..1
        T Value;
    };

    Curve() = default;
    // Keys in any order; they are kept sorted by time.
    Curve(std::initializer_list<Key> keys) : Keys(keys)
    {
        std::sort(Keys.begin(), Keys.end(), [](const Key& a, const Key& b) { return a.Time < b.Time; });
    }
    // A straight ramp from `from` at 0 to `to` at 1.
    static Curve Ramp(T from, T to) { return Curve{{0.0f, from}, {1.0f, to}}; }

    // The value at t (clamped to 0..1); held flat before the first key and after the last.
    T Evaluate(float t) const
    {
        if (Keys.empty())
            return T(1);
        if (t <= Keys.front().Time)
            return Keys.front().Value;
        for (std::size_t i = 1; i < Keys.size(); ++i)
        {
            if (t <= Keys[i].Time)
            {
                const Key& a = Keys[i - 1];
                const Key& b = Keys[i];
                const float span = b.Time - a.Time;
                return span > 0.0f ? glm::mix(a.Value, b.Value, (t - a.Time) / span) : b.Value;
            }
        }
        return Keys.back().Value;
    }

    std::vector<Key> Keys; // sorted by Time
};

using FloatCurve = Curve<float>;
using ColorGradient = Curve<glm::vec4>; // RGBA, each 0..1

} // namespace engine
