#include "engine/render/DrawnRasterCache.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{

constexpr double M_STEPS_PER_DEGREE = 1.0;
constexpr float M_STEPS_PER_PIXEL = 4.0f;
constexpr int M_STEPS_PER_TURN = 360; // steps of a whole turn

// Rounds to the nearest quarter pixel, so that pivots compare as integers in the key: 3.1 pixels
// give 12 steps, which _pixels turns back into 3.0.
int _steps(float pixels)
{
    return static_cast<int>(std::lround(pixels * M_STEPS_PER_PIXEL));
}
float _pixels(int steps)
{
    return static_cast<float>(steps) / M_STEPS_PER_PIXEL;
}

bool _isSoftware(SDL_Renderer* renderer)
{
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// Whether the copy stretches the texture: the software renderer then stretches it anew on
// every call, through temporary surfaces whenever it blends, tints or reaches past the edge.
bool _stretches(SDL_Texture* texture, const SDL_Rect& placed)
{
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    return w != placed.w || h != placed.h;
}

} // namespace

// At least one slot must exist, because _freeSlot dereferences the result of min_element over
// them.
DrawnRasterCache::DrawnRasterCache(std::size_t capacity) : m_entries(std::max<std::size_t>(capacity, 1)) {}

DrawnRasterCache::~DrawnRasterCache()
{
    Clear();
}

void DrawnRasterCache::Clear()
{
    for (Entry& entry : m_entries)
        _drop(entry);
    if (m_scratch)
        SDL_DestroyTexture(m_scratch);
    m_scratch = nullptr;
    m_scratchOwner = nullptr;
    m_scratchSize = {0, 0};
}

std::size_t DrawnRasterCache::Size() const
{
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& entry) { return entry.Raster; }));
}

// Keys match on the texture's address, so a raster left behind could be taken for the picture of a
// later texture made at the same address.
void DrawnRasterCache::DropSource(SDL_Texture* texture)
{
    for (Entry& entry : m_entries)
        if (entry.Raster && entry.Of.Source == texture)
            _drop(entry);
}

std::size_t DrawnRasterCache::_area(const Entry& entry)
{
    return static_cast<std::size_t>(entry.Size.x) * static_cast<std::size_t>(entry.Size.y);
}

void DrawnRasterCache::_drop(Entry& entry)
{
    if (!entry.Raster)
        return;
    // Reads entry.Size, so it has to come before the reset below.
    m_pixels -= _area(entry);
    SDL_DestroyTexture(entry.Raster);
    entry = Entry{};
}

DrawnRasterCache::Entry* DrawnRasterCache::_freeSlot(std::size_t incoming)
{
    // A free slot first, else the raster drawn longest ago.
    const auto slotToFill = [this] {
        // A free slot ranks 0 and a raster LastUse + 1, so a free slot wins over any raster.
        return &*std::min_element(m_entries.begin(), m_entries.end(), [](const Entry& x, const Entry& y) {
            return (x.Raster ? x.LastUse + 1 : 0) < (y.Raster ? y.LastUse + 1 : 0);
        });
    };
    // Room in pixels: the rasters drawn longest ago go until the new one fits.
    while (m_pixels > 0 && m_pixels + incoming > m_pixelBudget)
    {
        // A total above zero means that some slot holds a raster, so oldest is set when the scan
        // ends. The outer loop stops at an empty cache, so a raster larger than the whole budget
        // is still let in.
        Entry* oldest = nullptr;
        for (Entry& entry : m_entries)
            if (entry.Raster && (!oldest || entry.LastUse < oldest->LastUse))
                oldest = &entry;
        _drop(*oldest);
    }
    Entry* slot = slotToFill();
    _drop(*slot);
    return slot;
}

DrawnRasterCache::Entry* DrawnRasterCache::_find(const Key& key)
{
    for (Entry& entry : m_entries)
        if (entry.Raster && entry.Of == key)
            return &entry;
    return nullptr;
}

bool DrawnRasterCache::_rasterise(Entry& entry)
{
    const Key& key = entry.Of;
    const auto w = static_cast<float>(key.W);
    const auto h = static_cast<float>(key.H);
    // Rebuilt from the key's steps, not from the caller's floats, so that equal keys give equal
    // rasters.
    const SDL_FPoint pivot{_pixels(key.PivotX), _pixels(key.PivotY)};
    SDL_Point size{key.W, key.H};
    SDL_Point offset{0, 0};
    if (key.Angle != 0)
    {
        // A square around the pivot that holds the picture at any angle.
        float reach = 0.0f;
        for (const SDL_FPoint corner :
             {SDL_FPoint{0, 0}, SDL_FPoint{w, 0}, SDL_FPoint{0, h}, SDL_FPoint{w, h}})
            reach = std::max(reach, std::hypot(corner.x - pivot.x, corner.y - pivot.y));
        // A 30×40 picture with its pivot at (15, 20) has reach 25, side 54 and offset (12, 7),
        // which puts the pivot at the centre, 27. The 4 extra pixels leave a margin for a pivot
        // that was rounded up.
        const int side = 2 * static_cast<int>(std::ceil(reach)) + 4;
        size = {side, side};
        offset = {side / 2 - static_cast<int>(std::ceil(pivot.x)),
                  side / 2 - static_cast<int>(std::ceil(pivot.y))};
    }
    SDL_Texture* raster =
        SDL_CreateTexture(key.Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.x, size.y);
    if (!raster)
        return false;
    SDL_BlendMode sourceBlend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(key.Source, &sourceBlend);
    SDL_SetTextureBlendMode(raster, sourceBlend);

    // Drawn by SDL's own call, untinted and copied as it is (not blended with the clear
    // transparent raster), so that copying the raster tinted and blended gives the picture
    // the call would have drawn straight.
    SDL_Texture* previousTarget = SDL_GetRenderTarget(key.Renderer);
    Uint8 r, g, b, a;
    SDL_GetRenderDrawColor(key.Renderer, &r, &g, &b, &a);
    bool made = SDL_SetRenderTarget(key.Renderer, raster) == 0;
    if (made)
    {
        SDL_SetRenderDrawColor(key.Renderer, 0, 0, 0, 0);
        SDL_RenderClear(key.Renderer);
        // No tint goes into the raster, so one raster serves every colour and the key holds none.
        SDL_SetTextureColorMod(key.Source, 255, 255, 255);
        SDL_SetTextureAlphaMod(key.Source, 255);
        SDL_SetTextureBlendMode(key.Source, SDL_BLENDMODE_NONE);
        const SDL_FRect placed{static_cast<float>(offset.x), static_cast<float>(offset.y), w, h};
        made = SDL_RenderCopyExF(key.Renderer, key.Source, nullptr, &placed,
                                 static_cast<double>(key.Angle) / M_STEPS_PER_DEGREE, &pivot,
                                 SDL_FLIP_NONE) == 0;
        SDL_SetTextureBlendMode(key.Source, sourceBlend);
        SDL_SetRenderTarget(key.Renderer, previousTarget);
    }
    SDL_SetRenderDrawColor(key.Renderer, r, g, b, a);
    if (!made)
    {
        SDL_DestroyTexture(raster);
        return false;
    }
    entry.Raster = raster;
    entry.Size = size;
    entry.Offset = offset;
    ++m_made;
    return true;
}

void DrawnRasterCache::_drawStretchedPart(SDL_Renderer* renderer, SDL_Texture* texture,
                                          const SDL_Rect& placed, SDL_Color color)
{
    SDL_Rect output{0, 0, 0, 0};
    SDL_GetRendererOutputSize(renderer, &output.w, &output.h);
    if (SDL_RenderIsClipEnabled(renderer))
        SDL_RenderGetClipRect(renderer, &output);
    SDL_Rect visible;
    if (!SDL_IntersectRect(&placed, &output, &visible))
        return;
    int textureW = 0, textureH = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &textureW, &textureH);
    const double scaleX = static_cast<double>(placed.w) / textureW;
    const double scaleY = static_cast<double>(placed.h) / textureH;
    // The texture's whole pixels that cover the visible part, and where they land.
    const int left = std::clamp(static_cast<int>(std::floor((visible.x - placed.x) / scaleX)), 0, textureW);
    const int right =
        std::clamp(static_cast<int>(std::ceil((visible.x + visible.w - placed.x) / scaleX)), left, textureW);
    const int top = std::clamp(static_cast<int>(std::floor((visible.y - placed.y) / scaleY)), 0, textureH);
    const int bottom =
        std::clamp(static_cast<int>(std::ceil((visible.y + visible.h - placed.y) / scaleY)), top, textureH);
    const int x = placed.x + static_cast<int>(std::lround(left * scaleX));
    const int y = placed.y + static_cast<int>(std::lround(top * scaleY));
    const SDL_Rect part{left, top, right - left, bottom - top};
    const SDL_Rect stretched{0, 0, placed.x + static_cast<int>(std::lround(right * scaleX)) - x,
                             placed.y + static_cast<int>(std::lround(bottom * scaleY)) - y};
    if (part.w <= 0 || part.h <= 0 || stretched.w <= 0 || stretched.h <= 0)
        return;
    if (!m_scratch || m_scratchOwner != renderer || m_scratchSize.x < stretched.w ||
        m_scratchSize.y < stretched.h)
    {
        // Made once at the output's size (a little more when the part reaches past it).
        if (m_scratch)
            SDL_DestroyTexture(m_scratch);
        m_scratchSize = {std::max({stretched.w, output.w, m_scratchSize.x}),
                         std::max({stretched.h, output.h, m_scratchSize.y})};
        m_scratch = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                      m_scratchSize.x, m_scratchSize.y);
        m_scratchOwner = m_scratch ? renderer : nullptr;
        if (!m_scratch)
        {
            m_scratchSize = {0, 0};
            return;
        }
    }
    // Stretched as it is (unblended, untinted: the fast path, with no surface of its own),
    // then copied unscaled, tinted and blended.
    SDL_BlendMode sourceBlend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &sourceBlend);
    SDL_Texture* previousTarget = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, m_scratch) != 0)
        return;
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    const bool made = SDL_RenderCopy(renderer, texture, &part, &stretched) == 0;
    SDL_SetTextureBlendMode(texture, sourceBlend);
    SDL_SetRenderTarget(renderer, previousTarget);
    if (!made)
        return;
    SDL_SetTextureBlendMode(m_scratch, sourceBlend);
    SDL_SetTextureColorMod(m_scratch, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(m_scratch, color.a);
    const SDL_Rect copied{x, y, stretched.w, stretched.h};
    SDL_RenderCopy(renderer, m_scratch, &stretched, &copied);
}

void DrawnRasterCache::Draw(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect& target,
                            double angle, SDL_FPoint pivot, SDL_Color color)
{
    if (!renderer || !texture)
        return;
    int turn = static_cast<int>(std::lround(angle * M_STEPS_PER_DEGREE)) % M_STEPS_PER_TURN;
    if (turn < 0)
        turn += M_STEPS_PER_TURN;
    // Whole pixels as the software renderer takes them (truncated); a turn in whole degrees.
    const SDL_Rect placed{static_cast<int>(target.x), static_cast<int>(target.y), static_cast<int>(target.w),
                          static_cast<int>(target.h)};
    const bool software = _isSoftware(renderer);
    if (!software || (turn == 0 && !_stretches(texture, placed)))
    {
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        if (software || angle == 0.0)
            SDL_RenderCopyF(renderer, texture, nullptr, &target);
        else
            SDL_RenderCopyExF(renderer, texture, nullptr, &target, angle, &pivot, SDL_FLIP_NONE);
        return;
    }
    if (turn == 0)
    {
        int outputW = 0, outputH = 0;
        SDL_GetRendererOutputSize(renderer, &outputW, &outputH);
        const std::size_t area = static_cast<std::size_t>(placed.w) * static_cast<std::size_t>(placed.h);
        // A copy taking a good share of the budget (art closed in on, passing through sizes
        // as the camera zooms) would push out everything else at each size: it is drawn
        // through the one scratch raster instead, as a picture larger than the output is.
        if (area > m_pixelBudget / 4 ||
            area > static_cast<std::size_t>(outputW) * static_cast<std::size_t>(outputH))
        {
            _drawStretchedPart(renderer, texture, placed, color);
            return;
        }
    }
    const Key key{
        renderer, texture, turn, placed.w, placed.h, turn ? _steps(pivot.x) : 0, turn ? _steps(pivot.y) : 0};
    ++m_clock;
    Entry* entry = _find(key);
    if (!entry)
    {
        // A turned copy is a square round the turned picture: its diagonal, at most.
        const std::size_t side = static_cast<std::size_t>(placed.w + placed.h);
        entry = _freeSlot(turn ? side * side
                               : static_cast<std::size_t>(placed.w) * static_cast<std::size_t>(placed.h));
        *entry = Entry{key};
        if (!_rasterise(*entry))
        {
            *entry = Entry{};
            return;
        }
        m_pixels += _area(*entry);
    }
    entry->LastUse = m_clock;
    SDL_SetTextureColorMod(entry->Raster, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(entry->Raster, color.a);
    const SDL_Rect copied{placed.x - entry->Offset.x, placed.y - entry->Offset.y, entry->Size.x,
                          entry->Size.y};
    SDL_RenderCopy(renderer, entry->Raster, nullptr, &copied);
}

} // namespace engine
