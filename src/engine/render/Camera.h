// The orthographic camera looking down at the game's x/y plane. It shows
// OrthographicSize world units above and below its position, inside the viewport
// rectangle that the graphics device letterboxes into the window, and converts between
// world positions and screen pixels (origin at the output's top-left, y down).
#pragma once

#include "engine/core/Component.h"
#include "engine/render/CameraView.h"

#include <SDL.h>

#include <glm/glm.hpp>

namespace engine
{

class Camera : public Component
{
public:
    // The enabled camera marked main, the first one enabled when several are; null when
    // there is none.
    static Camera* Main();

    ~Camera() override;

    // The visible game area in output pixels: the scene's graphics device's viewport, or
    // the 1080×1920 reference screen when the scene draws nothing (logic-only runs).
    SDL_Rect ViewportRect() const;
    // Viewport width over height (9/16 up to rounding).
    float Aspect() const;
    // Output pixels per world unit at the current size.
    float PixelsPerUnit() const;

    // World position (z ignored) to output pixels.
    glm::vec2 WorldToScreen(glm::vec3 world) const;
    // Output pixels to the world position on the game plane (z = 0).
    glm::vec3 ScreenToWorld(glm::vec2 screen) const;
    // Output pixels to the viewport's own coordinates: (0, 0) its top-left corner, (1, 1)
    // its bottom-right; outside 0..1 in the black bars.
    glm::vec2 ScreenToViewport(glm::vec2 screen) const;
    // The whole projection for this frame, with the visible world rectangle
    // (VisibleMin..VisibleMax).
    CameraView View() const;

    float OrthographicSize = 20.0f; // half the view height in world units; > 0
    bool IsMain = true;             // candidate for Main()

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
