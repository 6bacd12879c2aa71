#include "engine/render/GraphicsDevice.h"

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"

#include <SDL_image.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory_resource>
#include <string_view>
#include <tuple>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine
{

namespace
{

constexpr int M_MAX_ART_PIXELS = 4096;
constexpr float M_EXACT_ART_PIXELS = 16.0f; // up to this size art is rasterised at the exact pixel size
constexpr float M_ART_STEPS_PER_OCTAVE = 4.0f;
// In software no art is rasterised larger than the output's longer side or this, if more.
constexpr float M_SOFTWARE_ART_PIXELS = 1024.0f;
// The rasters kept at once, in screens' worth of output pixels: a close zoom on the tower
// draws about three, and a planet closed in on one more, so the cache holds what a frame
// draws and a little of what it just drew.
constexpr std::size_t M_ART_BUDGET_SCREENS = 5;
// The turned and stretched copies kept at once, in screens' worth of output pixels.
constexpr std::size_t M_DRAWN_RASTER_BUDGET_SCREENS = 2;
// Frames in a row a new size must be asked for before it is rasterised while the art
// already has a raster of another size: a zoom or a growing marker passes through sizes
// for a frame or a few each, and is drawn from the nearest raster meanwhile.
constexpr std::uint64_t M_FRAMES_TO_SETTLE = 10;
// Sizes asked for and not yet settled, at most: the oldest is forgotten first.
constexpr std::size_t M_MAX_UNSETTLED = 64;

// The art cache's key: looked up through a view, so a frame's lookups allocate nothing;
// kept in the cache's own memory pool, so a new raster's entry does not either.
struct ArtKey
{
    ArtKey(std::pmr::string path, int w, int h) : Path(std::move(path)), W(w), H(h) {}

    std::pmr::string Path;
    int W;
    int H;
};
struct ArtKeyView
{
    std::string_view Path;
    int W;
    int H;
};
// A size asked for that has no raster yet: since when it has been asked for every frame.
struct UnsettledArt
{
    std::pmr::string Path;
    int W;
    int H;
    std::uint64_t FirstAsked;
    std::uint64_t LastAsked;
};

struct ArtKeyLess
{
    using is_transparent = void;
    template <typename A, typename B> bool operator()(const A& a, const B& b) const
    {
        if (a.W != b.W)
            return a.W < b.W;
        if (a.H != b.H)
            return a.H < b.H;
        return std::string_view(a.Path) < std::string_view(b.Path);
    }
};

// Memory set aside for the art cache's entries when the device is made: a game's worth of
// paths and sizes, so that entries come and go without asking the heap.
constexpr std::size_t M_ART_CACHE_ARENA_BYTES = 256 * 1024;

// One cached raster: the texture drawn and its size. The renderer copies the pixels into
// the texture's own memory as it is made (SDL_UpdateTexture), so the rasterised pixels go
// at once.
struct ArtRaster
{
    SDL_Texture* Texture = nullptr;
    SDL_Point Size{0, 0};
    std::uint64_t LastDrawn = 0; // the frame that last asked for it

    std::size_t Area() const { return static_cast<std::size_t>(Size.x) * static_cast<std::size_t>(Size.y); }
    void Free() const { SDL_DestroyTexture(Texture); }
};

} // namespace

struct GraphicsDevice::Impl
{
    bool Headless = false;
    bool VideoInitialised = false;
    std::string ArtFolder;
    SDL_Window* Window = nullptr;
    SDL_Surface* Target = nullptr; // headless only
    SDL_Renderer* Renderer = nullptr;
    std::pmr::monotonic_buffer_resource ArtArena{M_ART_CACHE_ARENA_BYTES};
    std::pmr::unsynchronized_pool_resource ArtPool{&ArtArena}; // reuses the entries of freed rasters
    std::pmr::map<ArtKey, ArtRaster, ArtKeyLess> ArtCache{&ArtPool};
    std::pmr::vector<UnsettledArt> Unsettled{&ArtPool}; // sizes waiting to settle
    bool ArtSettling = true;                            // new sizes wait to settle
    bool Software = false;                              // drawn by SDL's software renderer
    std::string ArtFile;                                // the file being rasterised; its buffer is reused
    std::size_t ArtPixels = 0;                          // the cached rasters' pixels, all together
    std::uint64_t Frame = 0;                            // frames begun
    std::unordered_set<std::string> MissingArt;         // paths already reported
    GeometryBatch Geometry;
    DrawnRasterCache Rasters;

    ~Impl()
    {
        Geometry.Attach(nullptr);
        Rasters.Clear();
        for (auto& [key, raster] : ArtCache)
            raster.Free();
        if (Renderer)
            SDL_DestroyRenderer(Renderer);
        if (Target)
            SDL_FreeSurface(Target);
        if (Window)
            SDL_DestroyWindow(Window);
        if (VideoInitialised)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool OpenHeadless(const GraphicsSettings& settings)
    {
        // A software renderer on a memory surface: no video driver, no display.
        Target =
            SDL_CreateRGBSurfaceWithFormat(0, settings.Width, settings.Height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!Target)
        {
            Log::Error(std::string("Graphics: cannot make the off-screen target: ") + SDL_GetError());
            return false;
        }
        Renderer = SDL_CreateSoftwareRenderer(Target);
        if (!Renderer)
        {
            Log::Error(std::string("Graphics: cannot make the software renderer: ") + SDL_GetError());
            return false;
        }
        return true;
    }

    bool OpenWindow(const GraphicsSettings& settings)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            Log::Error(std::string("Graphics: no video device: ") + SDL_GetError());
            return false;
        }
        VideoInitialised = true;
        // With no display SDL falls back on drivers that show nothing to anybody; a window
        // there is only wanted when asked for by name (tests set SDL_VIDEODRIVER=dummy).
        const char* driver = SDL_GetCurrentVideoDriver();
        const bool invisible =
            driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0 ||
                       SDL_strcmp(driver, "evdev") == 0);
        if (invisible && !SDL_getenv("SDL_VIDEODRIVER"))
        {
            Log::Error(std::string("Graphics: no display: only the '") + driver +
                       "' video driver is available");
            return false;
        }
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (settings.Fullscreen)
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        Window = SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  settings.Width, settings.Height, flags);
        if (!Window)
        {
            Log::Error(std::string("Graphics: cannot open the window: ") + SDL_GetError());
            return false;
        }
        Renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!Renderer)
        {
            Log::Warning(std::string("Graphics: no accelerated renderer, using software: ") + SDL_GetError());
            Renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!Renderer)
        {
            Log::Error(std::string("Graphics: cannot make a renderer: ") + SDL_GetError());
            return false;
        }
        return true;
    }

    // Frees the least recently drawn rasters until `incoming` more pixels fit in a budget
    // of pixels. Those drawn in this frame or the one before stay: the frame may still draw
    // them, and the world is drawn before the screens, so large art coming into view (a
    // planet closed in on) would otherwise take the screens' art every time, to be made
    // again at once.
    void MakeRoomForArt(std::size_t incoming, std::size_t budget)
    {
        while (ArtPixels + incoming > budget)
        {
            auto oldest = ArtCache.end();
            for (auto it = ArtCache.begin(); it != ArtCache.end(); ++it)
                if (it->second.LastDrawn + 1 < Frame &&
                    (oldest == ArtCache.end() || it->second.LastDrawn < oldest->second.LastDrawn))
                    oldest = it;
            if (oldest == ArtCache.end())
                return;
            ArtPixels -= oldest->second.Area();
            Rasters.DropSource(oldest->second.Texture); // its copies go with it
            oldest->second.Free();
            ArtCache.erase(oldest);
        }
    }

    // The cached raster of this art nearest in size to w×h (a larger one on a tie); null
    // when the art has none.
    ArtRaster* NearestArt(std::string_view path, int w, int h)
    {
        ArtRaster* nearest = nullptr;
        float nearestDistance = 0.0f;
        const float wanted = std::log2(static_cast<float>(std::max(w, h)));
        for (auto& [key, raster] : ArtCache)
        {
            if (std::string_view(key.Path) != path)
                continue;
            const float distance = std::abs(std::log2(static_cast<float>(std::max(key.W, key.H))) - wanted) -
                                   (std::max(key.W, key.H) >= std::max(w, h) ? 0.01f : 0.0f);
            if (!nearest || distance < nearestDistance)
            {
                nearest = &raster;
                nearestDistance = distance;
            }
        }
        return nearest;
    }

    // Whether w×h of this art has been asked for in each of the last frames, long enough
    // to count as the size it rests at; notes this frame's ask.
    bool Settled(std::string_view path, int w, int h)
    {
        std::erase_if(Unsettled, [this](const UnsettledArt& art) { return art.LastAsked + 1 < Frame; });
        for (UnsettledArt& art : Unsettled)
            if (art.W == w && art.H == h && std::string_view(art.Path) == path)
            {
                art.LastAsked = Frame;
                return Frame - art.FirstAsked + 1 >= M_FRAMES_TO_SETTLE;
            }
        if (Unsettled.size() >= M_MAX_UNSETTLED)
            return true; // more sizes on the move than can wait: rasterise rather than starve one
        Unsettled.push_back({std::pmr::string(path, &ArtPool), w, h, Frame, Frame});
        return false;
    }

    // The raster of an art file fitted in w×h; no texture (logged once per path) on failure.
    ArtRaster Rasterise(const std::string& path, int w, int h)
    {
        ArtFile.assign(ArtFolder).append("/").append(path);
        const std::string& file = ArtFile;
        SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
        if (!rw)
        {
            if (MissingArt.insert(path).second)
                Log::Error("Graphics: art file missing: " + file);
            return {};
        }
        SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
        if (!surface)
        {
            if (MissingArt.insert(path).second)
                Log::Error("Graphics: art file unreadable as SVG: " + file + " (" + IMG_GetError() + ")");
            return {};
        }
        SDL_Surface* pixels = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        SDL_Texture* texture = nullptr;
        if (pixels)
        {
            texture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                        pixels->w, pixels->h);
            if (texture && SDL_UpdateTexture(texture, nullptr, pixels->pixels, pixels->pitch) != 0)
            {
                SDL_DestroyTexture(texture);
                texture = nullptr;
            }
        }
        const SDL_Point size{pixels ? pixels->w : 0, pixels ? pixels->h : 0};
        SDL_FreeSurface(pixels);
        if (!texture)
        {
            if (MissingArt.insert(path).second)
                Log::Error("Graphics: cannot make a texture of " + file + ": " + SDL_GetError());
            return {};
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        return {texture, size, Frame};
    }
};

GraphicsDevice::GraphicsDevice() : m_impl(std::make_unique<Impl>()) {}

GraphicsDevice::~GraphicsDevice() = default;

bool GraphicsDevice::Open(const GraphicsSettings& settings)
{
    assert(!m_impl->Renderer && "GraphicsDevice::Open called on an open device");
    m_impl = std::make_unique<Impl>();
    m_impl->Headless = settings.Headless;
    m_impl->ArtFolder = settings.ArtFolder.empty() ? Resources::DefaultRoot() + "/art" : settings.ArtFolder;
    // Art is rasterised at its drawn size, but rotation and sub-pixel placement still
    // resample it: linear filtering keeps the edges smooth.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    const bool opened = settings.Headless ? m_impl->OpenHeadless(settings) : m_impl->OpenWindow(settings);
    if (!opened)
    {
        m_impl = std::make_unique<Impl>();
        return false;
    }
    SDL_SetRenderDrawBlendMode(m_impl->Renderer, SDL_BLENDMODE_BLEND);
    m_impl->Software = IsSoftware();
    m_impl->Geometry.Attach(m_impl->Renderer);
    if (m_impl->Window && !settings.IconPath.empty())
        _setWindowIcon(m_impl->Window, settings.IconPath);
    return true;
}

void GraphicsDevice::_setWindowIcon(SDL_Window* window, const std::string& path)
{
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    SDL_Surface* icon = file ? IMG_LoadSizedSVG_RW(file, ICON_SIZE, ICON_SIZE) : nullptr;
    if (file)
        SDL_RWclose(file);
    if (!icon)
    {
        Log::Warning("Graphics: no window icon from " + path + ": " + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon); // SDL keeps its own copy
    SDL_FreeSurface(icon);
}

bool GraphicsDevice::IsOpen() const
{
    return m_impl->Renderer != nullptr;
}

bool GraphicsDevice::IsSoftware() const
{
    SDL_RendererInfo info;
    return m_impl->Renderer && SDL_GetRendererInfo(m_impl->Renderer, &info) == 0 &&
           (info.flags & SDL_RENDERER_SOFTWARE);
}

bool GraphicsDevice::IsHeadless() const
{
    return m_impl->Headless;
}

SDL_Renderer* GraphicsDevice::Renderer() const
{
    return m_impl->Renderer;
}

SDL_Window* GraphicsDevice::Window() const
{
    return m_impl->Window;
}

glm::ivec2 GraphicsDevice::OutputSize() const
{
    glm::ivec2 size{0, 0};
    if (m_impl->Renderer)
        SDL_GetRendererOutputSize(m_impl->Renderer, &size.x, &size.y);
    return size;
}

SDL_Rect GraphicsDevice::LetterboxRect(glm::ivec2 outputSize)
{
    SDL_Rect rect{0, 0, std::max(outputSize.x, 0), std::max(outputSize.y, 0)};
    // Wider than 9:16: full height, bars left and right; otherwise full width, bars above and below.
    if (static_cast<long long>(rect.w) * REFERENCE_HEIGHT > static_cast<long long>(rect.h) * REFERENCE_WIDTH)
        rect.w =
            static_cast<int>(std::lround(static_cast<double>(rect.h) * REFERENCE_WIDTH / REFERENCE_HEIGHT));
    else
        rect.h =
            static_cast<int>(std::lround(static_cast<double>(rect.w) * REFERENCE_HEIGHT / REFERENCE_WIDTH));
    rect.x = (outputSize.x - rect.w) / 2;
    rect.y = (outputSize.y - rect.h) / 2;
    return rect;
}

SDL_Rect GraphicsDevice::ViewportRect() const
{
    return LetterboxRect(OutputSize());
}

float GraphicsDevice::ReferenceScale() const
{
    return static_cast<float>(ViewportRect().h) / static_cast<float>(REFERENCE_HEIGHT);
}

SDL_Texture* GraphicsDevice::Art(const std::string& artPath, int w, int h)
{
    if (!m_impl->Renderer)
        return nullptr;
    w = std::clamp(w, 1, M_MAX_ART_PIXELS);
    h = std::clamp(h, 1, M_MAX_ART_PIXELS);
    if (auto it = m_impl->ArtCache.find(ArtKeyView{artPath, w, h}); it != m_impl->ArtCache.end())
    {
        it->second.LastDrawn = m_impl->Frame;
        return it->second.Texture;
    }
    if (m_impl->MissingArt.count(artPath))
        return nullptr;
    // Room first, for the most the raster can take (it fits in w×h): the rasters given up
    // go before the new one and its reading are held, so that they never add up.
    m_impl->MakeRoomForArt(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), ArtCacheBudget());
    const ArtRaster raster = m_impl->Rasterise(artPath, w, h);
    if (!raster.Texture)
        return nullptr;
    m_impl->ArtCache.emplace(std::piecewise_construct,
                             std::forward_as_tuple(std::pmr::string(artPath, &m_impl->ArtPool), w, h),
                             std::forward_as_tuple(raster));
    m_impl->ArtPixels += raster.Area();
    return raster.Texture;
}

SDL_Texture* GraphicsDevice::ArtAtDrawnSize(const std::string& artPath, glm::vec2 pixels)
{
    const float largest = std::max(pixels.x, pixels.y);
    if (!(largest > 0.0f))
        return nullptr;
    const auto stepUp = [](float pixels) {
        const float steps = std::ceil(std::log2(pixels / M_EXACT_ART_PIXELS) * M_ART_STEPS_PER_OCTAVE);
        return std::round(M_EXACT_ART_PIXELS * std::exp2(steps / M_ART_STEPS_PER_OCTAVE));
    };
    float raster = largest > M_EXACT_ART_PIXELS ? stepUp(largest) : std::ceil(largest);
    if (m_impl->Software)
    {
        // Drawn in software, art seen larger than the output is rasterised no larger than
        // the output's longer side (at least 1024 pixels, rounded up to its step) and
        // stretched the rest of the way:
        // a raster of the whole of a planet seen close would be many screens of pixels, most
        // of them off the screen.
        const glm::ivec2 output = OutputSize();
        raster = std::min(raster, stepUp(std::max(static_cast<float>(std::max(output.x, output.y)),
                                                  M_SOFTWARE_ART_PIXELS)));
    }
    const float factor = raster / largest;
    const int w = std::clamp(static_cast<int>(std::lround(pixels.x * factor)), 1, M_MAX_ART_PIXELS);
    const int h = std::clamp(static_cast<int>(std::lround(pixels.y * factor)), 1, M_MAX_ART_PIXELS);
    if (!m_impl->Renderer)
        return nullptr;
    // One lookup for what a frame draws; only a size with no raster goes on.
    if (auto it = m_impl->ArtCache.find(ArtKeyView{artPath, w, h}); it != m_impl->ArtCache.end())
    {
        it->second.LastDrawn = m_impl->Frame;
        return it->second.Texture;
    }
    if (m_impl->ArtSettling)
        if (ArtRaster* nearest = m_impl->NearestArt(artPath, w, h);
            nearest && !m_impl->Settled(artPath, w, h))
        {
            nearest->LastDrawn = m_impl->Frame;
            return nearest->Texture;
        }
    return Art(artPath, w, h);
}

void GraphicsDevice::SetArtSettling(bool settle)
{
    m_impl->ArtSettling = settle;
}

std::size_t GraphicsDevice::ArtCacheSize() const
{
    return m_impl->ArtCache.size();
}

GeometryBatch& GraphicsDevice::Geometry()
{
    return m_impl->Geometry;
}

DrawnRasterCache& GraphicsDevice::Rasters()
{
    return m_impl->Rasters;
}

std::size_t GraphicsDevice::ArtCachePixels() const
{
    return m_impl->ArtPixels;
}

std::size_t GraphicsDevice::ArtCacheBudget() const
{
    const glm::ivec2 output = OutputSize();
    return M_ART_BUDGET_SCREENS * static_cast<std::size_t>(std::max(output.x, 1) * std::max(output.y, 1));
}

void GraphicsDevice::BeginFrame(SDL_Color clear)
{
    ++m_impl->Frame;
    SDL_Renderer* renderer = m_impl->Renderer;
    if (!renderer)
        return;
    m_impl->Geometry.Flush();
    SDL_RenderSetClipRect(renderer, nullptr);
    const glm::ivec2 output = OutputSize();
    m_impl->Rasters.SetPixelBudget(M_DRAWN_RASTER_BUDGET_SCREENS *
                                   static_cast<std::size_t>(std::max(output.x, 1) * std::max(output.y, 1)));
    const SDL_Rect viewport = LetterboxRect(output);
    if (viewport.w == output.x && viewport.h == output.y)
    {
        SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, 255);
        SDL_RenderClear(renderer);
        return;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255); // the bars
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, 255);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE); // an opaque fill: no need to blend
    SDL_RenderFillRect(renderer, &viewport);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

void GraphicsDevice::EndFrame()
{
    if (!m_impl->Renderer)
        return;
    m_impl->Geometry.Flush();
    SDL_RenderPresent(m_impl->Renderer);
}

bool GraphicsDevice::SaveScreenshot(const std::string& path)
{
    if (!m_impl->Renderer)
    {
        Log::Error("Graphics: no screenshot to " + path + ": the device is not open");
        return false;
    }
    m_impl->Geometry.Flush();
    const glm::ivec2 size = OutputSize();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot)
    {
        Log::Error("Graphics: no screenshot to " + path + ": " + SDL_GetError());
        return false;
    }
    bool saved =
        SDL_RenderReadPixels(m_impl->Renderer, nullptr, shot->format->format, shot->pixels, shot->pitch) == 0;
    if (!saved)
        Log::Error("Graphics: cannot read the frame for " + path + ": " + SDL_GetError());
    else if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "wb"); !file)
    {
        Log::Error("Graphics: cannot write the screenshot " + path + ": " + SDL_GetError());
        saved = false;
    }
    else
    {
        // The file is closed by hand: the last of the picture reaches the disk only then,
        // and a full disk says so only there.
        const bool encoded = IMG_SavePNG_RW(shot, file, 0) == 0;
        const std::string encodeError = encoded ? std::string() : IMG_GetError();
        const bool closed = SDL_RWclose(file) == 0;
        if (!encoded || !closed)
        {
            Log::Error("Graphics: cannot write the screenshot " + path + ": " +
                       (encoded ? std::string(SDL_GetError()) : encodeError));
            saved = false;
        }
    }
    SDL_FreeSurface(shot);
    return saved;
}

void GraphicsDevice::ToggleFullscreen()
{
    SDL_Window* window = m_impl->Window;
    if (!window)
        return;
    const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Warning(std::string("Graphics: cannot switch fullscreen: ") + SDL_GetError());
}

} // namespace engine
