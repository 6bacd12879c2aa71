// The drawing surface of the game: an SDL window with its renderer, or, headless, an
// off-screen software target of the same size. It also caches the textures rasterised
// from the game's SVG art, once per (art, pixel size), keeping those drawn lately within
// a budget. Every drawing component (world sprites, particles, trails, lines, UI images
// and text) draws through it.
#pragma once

#include "engine/render/DrawnRasterCache.h"
#include "engine/render/GeometryBatch.h"

#include <SDL.h>

#include <glm/glm.hpp>

#include <cstddef>
#include <memory>
#include <string>

namespace engine
{

struct GraphicsSettings
{
    bool Headless = false; // no window: draw into an off-screen software target
    int Width = 540;       // window (or target) size in pixels
    int Height = 960;
    bool Fullscreen = false;
    std::string Title = "Starhaul";
    std::string ArtFolder; // where art paths start; empty: the game's resources/art
    std::string IconPath;  // an SVG file, rasterised as the window's icon; empty: none
};

class GraphicsDevice
{
public:
    // The reference screen every layout is made for; the visible game area is the largest
    // rectangle of this shape centred in the output, with black bars outside it.
    static constexpr int REFERENCE_WIDTH = 1080;
    static constexpr int REFERENCE_HEIGHT = 1920;

    GraphicsDevice();
    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    // Opens a resizable, high-DPI portrait window with its renderer (accelerated when
    // available, else software) and its icon (a missing or bad icon file is logged and the
    // window keeps the system's), or headless a software renderer on a memory surface of
    // Width×Height that needs no display at all. False (with one log line naming SDL's
    // reason) when no window can be had. Opening twice is a programmer error.
    bool Open(const GraphicsSettings& settings);
    bool IsOpen() const;
    bool IsHeadless() const;
    // Whether pictures are drawn by SDL's software renderer (headless, or no accelerated
    // renderer to be had).
    bool IsSoftware() const;

    SDL_Renderer* Renderer() const;
    SDL_Window* Window() const; // null when headless

    // Size of the drawable output in pixels (high-DPI aware: it follows the window).
    glm::ivec2 OutputSize() const;
    // The visible game area in output pixels: the largest 9:16 rectangle centred in the
    // output. The camera and the UI map into it.
    SDL_Rect ViewportRect() const;
    // Output pixels per reference pixel (ViewportRect height / 1920).
    float ReferenceScale() const;
    // The 9:16 rectangle centred in an output of the given size (what ViewportRect uses).
    static SDL_Rect LetterboxRect(glm::ivec2 outputSize);

    // The texture of an SVG art file (path relative to the art folder, e.g. "ship/hull.svg")
    // rasterised to fit a w×h pixel box (each clamped to 1..4096) keeping the art's own
    // proportions; drawing it into a w×h rectangle stretches the rest. Made on first use
    // per (path, w, h) and kept while there is room: when the cache would pass its budget
    // (ArtCacheBudget), the rasters least recently asked for go first, never one asked
    // for since the last BeginFrame. So a texture is valid to the end of the frame it was
    // returned in; ask again in the next one. Null when the file is missing or unreadable,
    // logged once per path. Textures blend by alpha and accept colour and alpha modulation.
    SDL_Texture* Art(const std::string& artPath, int w, int h);
    // The art for something drawn at this size in pixels (fractions allowed). Above 16
    // pixels the raster size is rounded up to steps of a quarter octave, so that a zoom
    // sweeping through every size fills the cache with a few textures per art rather than
    // one per frame; the caller stretches it to the exact size. Null as Art().
    // A new size of an art that already has a raster is rasterised only once it has been
    // asked for ten frames running (a size it rests at); until then the nearest raster is
    // returned, and the caller stretches that. So a zoom or a growing marker costs no
    // rasterising in the frames it passes through sizes.
    // On the software renderer no raster is larger than the output's longer side, or 1024
    // pixels if more (rounded up to its step): art seen closer is stretched from that one.
    SDL_Texture* ArtAtDrawnSize(const std::string& artPath, glm::vec2 pixels);
    // Off: every size asked for is rasterised at once, for drawing ahead unseen the sizes
    // a scene will rest at. On by default.
    void SetArtSettling(bool settle);
    // Number of textures in the cache, their pixels all together, and the pixels it keeps
    // at most (four times the output's; a single frame drawing more keeps all it draws).
    std::size_t ArtCacheSize() const;
    std::size_t ArtCachePixels() const;
    std::size_t ArtCacheBudget() const;

    // Where trails, lines and particles gather their triangles (see GeometryBatch). The
    // world renderer flushes it after the world; the device before presenting.
    GeometryBatch& Geometry();
    // Where pictures that the software renderer would turn or stretch anew on every call
    // keep their drawn rasters (see DrawnRasterCache): sprites and UI images copy through it.
    DrawnRasterCache& Rasters();

    // Begins a frame: black over the whole output, then the clear colour over the
    // viewport rectangle. EndFrame presents it. Art asked for before this call may be
    // freed from here on.
    void BeginFrame(SDL_Color clear);
    void EndFrame();

    // Writes what is drawn so far to a PNG file. Call it after drawing and before
    // EndFrame (a window's back buffer is undefined once presented; headless, the frame
    // stays readable after EndFrame too). False (logged) on failure.
    bool SaveScreenshot(const std::string& path);

    // Switches the window between desktop fullscreen and windowed. Nothing when headless.
    void ToggleFullscreen();

    // The window icon's raster, in pixels each way: what desktops show at most.
    static constexpr int ICON_SIZE = 256;

private:
    static void _setWindowIcon(SDL_Window* window, const std::string& path);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
