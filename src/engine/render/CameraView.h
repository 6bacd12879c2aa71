// What one camera sees for one frame: the world point at the centre of the viewport, the
// scale in pixels per world unit, the viewport rectangle in output pixels and the visible
// world rectangle. Drawing components project with it; the Camera answers its
// conversions through it. Screen pixels have their origin at the output's top-left
// corner with y down; the world has y up.
#pragma once

#include <SDL.h>

#include <glm/glm.hpp>

namespace engine
{

struct CameraView
{
    // A view centred on `centre` showing `orthographicSize` world units above and below it
    // in the given viewport.
    static CameraView Make(glm::vec2 centre, float orthographicSize, SDL_Rect viewport)
    {
        CameraView view;
        view.Centre = centre;
        view.Viewport = viewport;
        view.PixelsPerUnit = orthographicSize > 0.0f ? viewport.h / (2.0f * orthographicSize) : 0.0f;
        const float halfHeight = orthographicSize;
        const float halfWidth = viewport.h > 0 ? orthographicSize * viewport.w / viewport.h : 0.0f;
        view.VisibleMin = centre - glm::vec2(halfWidth, halfHeight);
        view.VisibleMax = centre + glm::vec2(halfWidth, halfHeight);
        view.ScreenCentre = glm::vec2(viewport.x + viewport.w * 0.5f, viewport.y + viewport.h * 0.5f);
        return view;
    }

    // World x/y to output pixels.
    glm::vec2 WorldToScreen(glm::vec2 world) const
    {
        return {ScreenCentre.x + (world.x - Centre.x) * PixelsPerUnit,
                ScreenCentre.y - (world.y - Centre.y) * PixelsPerUnit};
    }
    // Output pixels to world x/y. The centre when the view has no size.
    glm::vec2 ScreenToWorld(glm::vec2 screen) const
    {
        if (PixelsPerUnit <= 0.0f)
            return Centre;
        return {Centre.x + (screen.x - ScreenCentre.x) / PixelsPerUnit,
                Centre.y - (screen.y - ScreenCentre.y) / PixelsPerUnit};
    }
    // Whether a world-space box touches the visible rectangle.
    bool Overlaps(glm::vec2 min, glm::vec2 max) const
    {
        return max.x >= VisibleMin.x && min.x <= VisibleMax.x && max.y >= VisibleMin.y &&
               min.y <= VisibleMax.y;
    }

    glm::vec2 Centre{0.0f};        // world point at the viewport's centre
    float PixelsPerUnit = 0.0f;    // output pixels per world unit
    SDL_Rect Viewport{0, 0, 0, 0}; // visible game area in output pixels
    glm::vec2 ScreenCentre{0.0f};  // the viewport's centre in output pixels
    glm::vec2 VisibleMin{0.0f};    // world rectangle the viewport shows
    glm::vec2 VisibleMax{0.0f};
};

} // namespace engine
