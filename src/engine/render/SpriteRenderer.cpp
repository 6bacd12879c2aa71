#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Opacity.h"
#include "engine/render/CameraView.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/SdlColor.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{

constexpr float M_MIN_PIXELS = 0.5f; // smaller than this on screen: not drawn
constexpr int M_QUAD_INDICES[6] = {0, 1, 2, 2, 1, 3};

} // namespace

bool SpriteRenderer::Draw(const CameraView& view, GraphicsDevice& device)
{
    if (Art.empty())
        return false;
    const Transform& transform = GetTransform();
    const glm::vec3 position = transform.Position();
    const glm::vec2 worldSize = Size * glm::vec2(transform.LossyScale());
    // Cull by the circle around the sprite, which holds it at any rotation.
    const float radius = 0.5f * glm::length(worldSize);
    if (!view.Overlaps(glm::vec2(position) - radius, glm::vec2(position) + radius))
        return false;
    const glm::vec2 pixels = glm::abs(worldSize) * view.PixelsPerUnit;
    if (pixels.x < M_MIN_PIXELS || pixels.y < M_MIN_PIXELS)
        return false;
    const float alpha = Color.a * Opacity::Effective(Object());
    if (alpha <= 0.0f)
        return false;
    SDL_Texture* texture = device.ArtAtDrawnSize(Art, pixels);
    if (!texture)
        return false;

    const SDL_Color tint = ToSdlColor(glm::vec4(glm::vec3(Color), alpha));
    const glm::vec2 centre = view.WorldToScreen(glm::vec2(position));
    // A negative world scale mirrors like a flip.
    int flip = SDL_FLIP_NONE;
    if (FlipX != (worldSize.x < 0.0f))
        flip |= SDL_FLIP_HORIZONTAL;
    if (FlipY != (worldSize.y < 0.0f))
        flip |= SDL_FLIP_VERTICAL;
    // Sprites draw straight away: whatever the batch holds lies under them.
    device.Geometry().Flush();
    SDL_Renderer* renderer = device.Renderer();
    const float angle = transform.AngleZ();
    const bool tooLargeToTurn = device.IsSoftware() && std::max(pixels.x, pixels.y) > SOFTWARE_TURN_LIMIT;
    if ((flip == SDL_FLIP_NONE && std::abs(angle) < 0.01f) || tooLargeToTurn)
    {
        const SDL_FRect target{centre.x - pixels.x * 0.5f, centre.y - pixels.y * 0.5f, pixels.x, pixels.y};
        device.Rasters().Draw(renderer, texture, target, 0.0, SDL_FPoint{0.0f, 0.0f}, tint);
        return true;
    }
    // Turned or mirrored: a textured quad. (The software renderer's own rotated copy
    // builds a rotated surface per call, several times slower than drawing the quad.)
    const float radians = glm::radians(angle);
    const glm::vec2 right =
        glm::vec2(std::cos(radians), -std::sin(radians)) * (pixels.x * 0.5f); // y down on screen
    const glm::vec2 up = glm::vec2(-std::sin(radians), -std::cos(radians)) * (pixels.y * 0.5f);
    const float u0 = (flip & SDL_FLIP_HORIZONTAL) ? 1.0f : 0.0f;
    const float v0 = (flip & SDL_FLIP_VERTICAL) ? 1.0f : 0.0f;
    auto corner = [&](glm::vec2 offset, float u, float v) {
        const glm::vec2 p = centre + offset;
        return SDL_Vertex{SDL_FPoint{p.x, p.y}, tint, SDL_FPoint{u, v}};
    };
    const SDL_Vertex quad[4] = {corner(up - right, u0, v0), corner(up + right, 1.0f - u0, v0),
                                corner(-up - right, u0, 1.0f - v0),
                                corner(-up + right, 1.0f - u0, 1.0f - v0)};
    SDL_SetTextureColorMod(texture, 255, 255, 255); // the vertices carry the tint
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderGeometry(renderer, texture, quad, 4, M_QUAD_INDICES, 6);
    return true;
}

} // namespace engine
