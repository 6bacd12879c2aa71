// The game's colours are RGBA floats 0..1; SDL draws with bytes.
#pragma once

#include <SDL.h>

#include <glm/glm.hpp>

#include <cmath>

namespace engine
{

// Each channel clamped to 0..1 and rounded to 0..255.
inline SDL_Color ToSdlColor(glm::vec4 color)
{
    const glm::vec4 bytes = glm::round(glm::clamp(color, 0.0f, 1.0f) * 255.0f);
    return SDL_Color{static_cast<Uint8>(bytes.r), static_cast<Uint8>(bytes.g), static_cast<Uint8>(bytes.b),
                     static_cast<Uint8>(bytes.a)};
}

} // namespace engine
