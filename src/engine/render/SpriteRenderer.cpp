#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Opacity.h"
#include "engine/render/CameraView.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/SdlColor.h"

#include <cmath>

namespace engine
{

namespace
{

constexpr float M_MIN_PIXELS = 0.5f; // smaller than this on screen: not drawn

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
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    const glm::vec2 centre = view.WorldToScreen(glm::vec2(position));
    const SDL_FRect target{centre.x - pixels.x * 0.5f, centre.y - pixels.y * 0.5f, pixels.x, pixels.y};
    // A negative world scale mirrors like a flip.
    int flip = SDL_FLIP_NONE;
    if (FlipX != (worldSize.x < 0.0f))
        flip |= SDL_FLIP_HORIZONTAL;
    if (FlipY != (worldSize.y < 0.0f))
        flip |= SDL_FLIP_VERTICAL;
    // World angles turn anticlockwise with y up; the screen's turn clockwise with y down.
    const double angle = -transform.AngleZ();
    SDL_Renderer* renderer = device.Renderer();
    if (flip == SDL_FLIP_NONE && std::abs(angle) < 0.01)
        SDL_RenderCopyF(renderer, texture, nullptr, &target);
    else
        SDL_RenderCopyExF(renderer, texture, nullptr, &target, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    return true;
}

} // namespace engine
