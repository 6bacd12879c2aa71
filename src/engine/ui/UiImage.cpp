/*
 * Draws a UI element as a flat filled rectangle or as a texture made for its size, the texture
 * shrunk to the art's own shape and snapped to set turns if asked, leaving early when nothing
 * would show.
 */
#include "engine/ui/UiImage.h"

#include "engine/render/GraphicsDevice.h"

#include <algorithm>
#include <cmath>

namespace engine
{

void UiImage::Draw(const UiDrawContext& context)
{
    const SDL_FRect& rect = context.Rect;
    if (rect.w < 1.0f || rect.h < 1.0f)
        return;
    const SDL_Color color = _drawColor(context);
    if (color.a == 0)
        return;
    SDL_Renderer* renderer = context.Device.Renderer();
    if (ArtPath.empty())
    {
        SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer, &rect);
        return;
    }

    SDL_Texture* texture = context.Device.ArtAtDrawnSize(ArtPath, {rect.w, rect.h});
    if (!texture)
        return;
    SDL_FRect target = rect;
    SDL_FPoint pivot = context.Pivot;
    if (PreserveAspect)
    {
        // The art is rasterised fitted inside the requested box: centre it at its own shape.
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        const float fit = std::min(rect.w / static_cast<float>(w), rect.h / static_cast<float>(h));
        target.w = static_cast<float>(w) * fit;
        target.h = static_cast<float>(h) * fit;
        target.x = rect.x + (rect.w - target.w) * 0.5f;
        target.y = rect.y + (rect.h - target.h) * 0.5f;
        // The pivot counts from the corner of what is drawn, so it loses the centring margin:
        // square art in a 100×50 box starts 25 further right, and a pivot x of 50 becomes 25.
        pivot.x -= target.x - rect.x;
        pivot.y -= target.y - rect.y;
    }
    double angle = context.Angle;
    if (Turns > 0)
    {
        // With 8 turns a step is 45 degrees: 50 is drawn at 45, 70 at 90.
        const double turn = 360.0 / Turns;
        angle = std::round(angle / turn) * turn;
    }
    context.Device.Rasters().Draw(renderer, texture, target, angle, pivot, color);
}

} // namespace engine
