// Pictures kept as the rasters they are drawn as, where SDL 2.26's software renderer would
// make them anew on every call: turned pictures (it makes a scaled copy, a turned copy and
// their surfaces on each SDL_RenderCopyEx) and stretched ones (it stretches them on each
// copy, through temporary surfaces when it blends, tints or reaches past the output's
// edge). A picture drawn again at the same size, angle and pivot is copied unscaled from
// the raster that one such call drew the first time, so a steady frame allocates nothing
// (and stretches nothing). The software renderer places and sizes a picture in whole
// pixels, so the raster, copied at the whole pixel where SDL would have put the picture,
// gives the same pixels; angles are kept to whole degrees (a quarter of a pixel at the
// rim of a 30-pixel picture) and pivots to a quarter pixel. Pictures drawn at their
// texture's size, and every picture on an accelerated renderer, go straight to
// SDL_RenderCopy or SDL_RenderCopyEx.
// A stretched picture larger than the whole output and than the pixel budget (art seen
// very close) is not kept: only its part on the output is stretched, into one scratch
// raster kept for the purpose, and copied from there, so that a zoom through such sizes
// makes no raster of its own and SDL no temporary surface.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace engine
{

class DrawnRasterCache
{
public:
    // Slots cost nothing until filled (the pixel budget bounds the memory); a busy field's
    // markers at their set turns and steps, with the screens, need more than a few dozen.
    static constexpr std::size_t DEFAULT_CAPACITY = 256;

    // Keeps at most `capacity` rasters; beyond it the one drawn longest ago goes.
    explicit DrawnRasterCache(std::size_t capacity = DEFAULT_CAPACITY);
    // Its textures belong to the renderers they were drawn with: destroy the cache first.
    ~DrawnRasterCache();
    DrawnRasterCache(const DrawnRasterCache&) = delete;
    DrawnRasterCache& operator=(const DrawnRasterCache&) = delete;

    // Draws `texture` stretched over `target` (output pixels), turned by `angle` degrees
    // clockwise about `pivot` (pixels from the target's top-left corner), times `color`,
    // blended as the texture's blend mode says. The texture must stay alive while the cache
    // holds rasters of it.
    void Draw(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect& target, double angle,
              SDL_FPoint pivot, SDL_Color color);
    // Drops every raster.
    void Clear();
    // Drops the rasters drawn from this texture: call before destroying it.
    void DropSource(SDL_Texture* texture);
    // The pixels all rasters together may hold (the device sets a few screens' worth);
    // beyond them the ones drawn longest ago go first, whatever their number.
    void SetPixelBudget(std::size_t pixels) { m_pixelBudget = pixels; }
    std::size_t Pixels() const { return m_pixels; }

    std::size_t Size() const;                         // rasters held now
    std::size_t Rasterised() const { return m_made; } // rasters made so far
    std::size_t Capacity() const { return m_entries.size(); }

private:
    struct Key
    {
        SDL_Renderer* Renderer = nullptr;
        SDL_Texture* Source = nullptr;
        int Angle = 0; // whole degrees, 0..359
        int W = 0;     // whole pixels
        int H = 0;
        int PivotX = 0; // quarter pixels (0 when not turned)
        int PivotY = 0;

        bool operator==(const Key&) const = default;
    };
    struct Entry
    {
        Key Of;
        SDL_Texture* Raster = nullptr; // null: a free slot
        SDL_Point Size{0, 0};          // the raster's size in pixels
        SDL_Point Offset{0, 0};        // where the unturned picture's top-left corner lies in it
        std::uint64_t LastUse = 0;
    };

    Entry* _find(const Key& key);
    // A free slot, after dropping the rasters drawn longest ago until `incoming` more
    // pixels fit in the budget.
    Entry* _freeSlot(std::size_t incoming);
    void _drop(Entry& entry);
    static std::size_t _area(const Entry& entry);
    bool _rasterise(Entry& entry);
    void _drawStretchedPart(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& placed,
                            SDL_Color color);

    std::vector<Entry> m_entries; // a fixed number of slots
    std::uint64_t m_clock = 0;    // draws so far, for choosing whom to drop
    std::size_t m_made = 0;
    std::size_t m_pixels = 0;                                            // of the rasters held
    std::size_t m_pixelBudget = std::numeric_limits<std::size_t>::max(); // see SetPixelBudget
    SDL_Texture* m_scratch = nullptr; // where the visible part of a picture too large to keep is stretched
    SDL_Renderer* m_scratchOwner = nullptr; // the renderer it belongs to
    SDL_Point m_scratchSize{0, 0};
};

} // namespace engine
