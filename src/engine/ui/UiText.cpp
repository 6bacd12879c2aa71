/*
 * Draws a label from cached pieces. Draw compares the text and a key of everything that shapes the
 * layout with what was last built, and calls _rebuild only when they differ. _rebuild parses the
 * markup, lays out the lines and renders each run to a white texture; Draw then tints, scales and
 * places those pieces. The label owns its text textures and frees them in _release, while icon
 * textures are fetched from the device at each draw.
 */
#include "engine/ui/UiText.h"

#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/SdlColor.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/TextMarkup.h"

#include <cmath>

namespace engine
{

UiText::UiText()
{
    RaycastTarget = false; // labels let the pointer through to what they sit on
}

UiText::~UiText()
{
    _release();
}

void UiText::Draw(const UiDrawContext& context)
{
    const SDL_FRect& rect = context.Rect;
    const int pixelSize = static_cast<int>(std::lround(FontSize * context.PixelsPerUnit));
    const glm::vec2 scale = glm::abs(context.Scale);
    // Rejecting a zero scale here also protects the divisions by scale further down.
    if (Text.empty() || pixelSize < 1 || rect.w < 1.0f || rect.h < 1.0f || scale.x <= 0.0f || scale.y <= 0.0f)
        return;
    const SDL_Color color = _drawColor(context);
    if (color.a == 0)
        return;
    TTF_Font* font = context.Fonts.Get(pixelSize, Bold);
    if (!font)
        return;

    // Laid out in the rectangle as it is before any scale.
    Key key;
    key.PixelSize = pixelSize;
    key.Bold = Bold;
    key.WordWrap = WordWrap;
    // Dividing the scale out keeps the key steady while it animates: 300 pixels at scale 1.5 and
    // 200 at scale 1 both give a width of 200.
    key.Width = static_cast<int>(std::lround(rect.w / scale.x));
    key.Height = static_cast<int>(std::lround(rect.h / scale.y));
    key.Alignment = Alignment;
    key.VerticalAlign = VerticalAlign;
    // The parser is given the icon count, so a new count needs a new parse. The paths stay out of
    // the key because they are read at each draw.
    key.IconCount = IconSheet.size();
    // A texture works only with the renderer that made it, so another renderer forces a rebuild.
    key.Renderer = context.Device.Renderer();
    if (!(key == m_key) || Text != m_builtText)
        _rebuild(key, font);

    const bool unscaled = scale == glm::vec2(1.0f);
    SDL_Renderer* renderer = key.Renderer;
    for (const Piece& piece : m_pieces)
    {
        SDL_FRect place = piece.Place;
        SDL_Texture* texture = piece.Texture;
        if (!texture)
        {
            texture = context.Device.Art(IconSheet[static_cast<std::size_t>(piece.IconIndex)],
                                         static_cast<int>(place.w), static_cast<int>(place.h));
            if (!texture)
                continue;
            // The art comes fitted inside the line-high square: centre it there.
            int w = 0, h = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
            place = {place.x + std::round((place.w - static_cast<float>(w)) * 0.5f),
                     place.y + std::round((place.h - static_cast<float>(h)) * 0.5f), static_cast<float>(w),
                     static_cast<float>(h)};
            const SDL_Color tint = ToSdlColor(context.Tint); // icons keep their own colours
            SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        }
        else
            SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        // Colour and alpha modulation stay set on a texture, so both are set again before every
        // copy.
        SDL_SetTextureAlphaMod(texture, color.a);
        place = {rect.x + place.x * scale.x, rect.y + place.y * scale.y, place.w * scale.x,
                 place.h * scale.y};
        if (unscaled)
        {
            // Whole pixels keep the glyphs sharp.
            place.x = std::round(place.x);
            place.y = std::round(place.y);
        }
        SDL_RenderCopyF(renderer, texture, nullptr, &place);
    }
}

void UiText::_rebuild(const Key& key, TTF_Font* font)
{
    _release();
    // Stored after _release, which clears both, and before any early return, so a text that yields
    // no lines or fails to render is not rebuilt on every draw.
    m_key = key;
    m_builtText = Text;

    // Rewinds to the start of the label's own buffer. Nothing may still point into the scratch
    // memory here; the previous rebuild's lines were local and are gone.
    m_scratch.release();
    const TextLayout::Measure measure = [font, this](std::string_view text) {
        int w = 0, h = 0;
        // SDL_ttf needs a terminated string and a view has no terminator, hence the copy into
        // scratch memory.
        TTF_SizeUTF8(font, std::pmr::string(text, &m_scratch).c_str(), &w, &h);
        return static_cast<float>(w);
    };
    const float fontHeight = static_cast<float>(TTF_FontHeight(font));
    const float lineSkip = static_cast<float>(TTF_FontLineSkip(font));
    const std::pmr::vector<TextLine> lines = TextLayout::Build(
        TextMarkup::Parse(Text, key.IconCount, &m_scratch),
        key.WordWrap ? static_cast<float>(key.Width) : 0.0f, fontHeight, measure, &m_scratch);
    if (lines.empty())
        return;

    const float width = static_cast<float>(key.Width);
    const float height = static_cast<float>(key.Height);
    // The last line counts its font height, not the skip: three lines with a skip of 30 and a
    // height of 28 make 88. In a rectangle 200 high, MIDDLE then starts at 56; a block taller than
    // the rectangle starts above it.
    const float blockHeight = static_cast<float>(lines.size() - 1) * lineSkip + fontHeight;
    float y = key.VerticalAlign == VerticalAlignment::TOP      ? 0.0f
              : key.VerticalAlign == VerticalAlignment::MIDDLE ? (height - blockHeight) * 0.5f
                                                               : height - blockHeight;
    for (const TextLine& line : lines)
    {
        const float x = key.Alignment == HorizontalAlignment::LEFT     ? 0.0f
                        : key.Alignment == HorizontalAlignment::CENTER ? (width - line.Width) * 0.5f
                                                                       : width - line.Width;
        for (const TextSegment& segment : line.Segments)
        {
            if (segment.IconIndex >= 0)
            {
                // The null texture is what tells Draw that this piece is an icon.
                m_pieces.push_back({nullptr, segment.IconIndex, {x + segment.X, y, fontHeight, fontHeight}});
                continue;
            }
            // Rendered white because modulation multiplies: white times Color is exactly Color.
            SDL_Surface* surface =
                TTF_RenderUTF8_Blended(font, segment.Text.c_str(), SDL_Color{255, 255, 255, 255});
            if (!surface)
            {
                Log::Error("Text: cannot render \"" + segment.Text + "\": " + TTF_GetError());
                continue;
            }
            SDL_Texture* texture = SDL_CreateTextureFromSurface(key.Renderer, surface);
            const SDL_FRect place{x + segment.X, y, static_cast<float>(surface->w),
                                  static_cast<float>(surface->h)};
            SDL_FreeSurface(surface);
            if (!texture)
            {
                Log::Error("Text: cannot make a texture for \"" + segment.Text + "\": " + SDL_GetError());
                continue;
            }
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            m_pieces.push_back({texture, -1, place});
        }
        y += lineSkip;
    }
}

void UiText::_release()
{
    for (const Piece& piece : m_pieces)
        if (piece.Texture)
            SDL_DestroyTexture(piece.Texture);
    m_pieces.clear();
    m_builtText.clear();
    // A default key has pixel size 0, which Draw never looks up, so it cannot match.
    m_key = Key{};
}

} // namespace engine
