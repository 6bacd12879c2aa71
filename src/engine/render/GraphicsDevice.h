// The drawing surface of the game: an SDL window with its renderer, or, headless, an
// off-screen software target of the same size. It also caches the textures rasterised
// from the game's SVG art, once per (art, pixel size). Every drawing component (world
// sprites, particles, trails, lines, UI images and text) draws through it.
#pragma once

#include <SDL.h>

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace engine
{

struct GraphicsSettings
{
    bool Headless = false;  // no window: draw into an off-screen target
    int Width = 540;        // window (or target) size in pixels
    int Height = 960;
    bool Fullscreen = false;
    std::string Title = "Starhaul";
};

class GraphicsDevice
{
public:
    GraphicsDevice();
    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    // Opens the window or the off-screen target. False (with one log line naming SDL's
    // reason) when no display can be had.
    bool Open(const GraphicsSettings& settings);
    bool IsOpen() const;
    bool IsHeadless() const;

    SDL_Renderer* Renderer() const;
    SDL_Window* Window() const; // null when headless

    // Size of the drawable output in pixels (high-DPI aware).
    glm::ivec2 OutputSize() const;

    // The texture of an SVG art file (path relative to resources/art, e.g. "ship/hull.svg")
    // rasterised at exactly w×h pixels; made on first use and kept. Null (logged once per
    // path) when the file is missing or unreadable.
    SDL_Texture* Art(const std::string& artPath, int w, int h);

    // Begins a frame (clears to the background colour) and presents it.
    void BeginFrame(SDL_Color clear);
    void EndFrame();

    // Writes what was last drawn to a PNG file. False (logged) on failure.
    bool SaveScreenshot(const std::string& path);

    void ToggleFullscreen();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
