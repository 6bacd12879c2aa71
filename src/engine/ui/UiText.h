// A UI element that draws text inside its rectangle: aligned, word-wrapped to the
// rectangle's width, with inline icons written as <sprite index=N> (icon N of IconSheet,
// drawn at the height of a line). The text is rendered with SDL2_ttf at the pixel size it
// is drawn at and kept until the text, the size, the font or the rectangle changes;
// Color is applied when drawing, so changing it costs nothing. A Transform scale (a
// counter's pop) stretches the rendered text instead of rendering it again. Text that
// does not fit runs past the rectangle.
#pragma once

#include "engine/ui/TextLayout.h"
#include "engine/ui/UiGraphic.h"

#include <SDL_ttf.h>

#include <cstddef>
#include <memory_resource>
#include <string>
#include <vector>

namespace engine
{

enum class HorizontalAlignment
{
    LEFT,
    CENTER,
    RIGHT
};

enum class VerticalAlignment
{
    TOP,
    MIDDLE,
    BOTTOM
};

class UiText : public UiGraphic
{
public:
    UiText();
    ~UiText() override;

    void Draw(const UiDrawContext& context) override;

    std::string Text;       // UTF-8, '\n' breaks a line
    float FontSize = 48.0f; // em height in reference units
    bool Bold = false;
    HorizontalAlignment Alignment = HorizontalAlignment::CENTER;
    VerticalAlignment VerticalAlign = VerticalAlignment::MIDDLE;
    bool WordWrap = true;
    std::vector<std::string> IconSheet; // art paths of the icons, indexed by <sprite index=N>

private:
    // What the rendered pieces were made from besides the text; any change renders them again.
    struct Key
    {
        int PixelSize = 0;
        bool Bold = false;
        bool WordWrap = false;
        int Width = 0;
        int Height = 0;
        HorizontalAlignment Alignment = HorizontalAlignment::CENTER;
        VerticalAlignment VerticalAlign = VerticalAlignment::MIDDLE;
        std::size_t IconCount = 0;
        SDL_Renderer* Renderer = nullptr;

        bool operator==(const Key&) const = default;
    };
    // A rendered run of text or an icon, placed from the rectangle's top-left corner.
    struct Piece
    {
        SDL_Texture* Texture = nullptr; // white text, tinted when drawn; null for an icon
        int IconIndex = -1;
        SDL_FRect Place{0, 0, 0, 0};
    };

    void _rebuild(const Key& key, TTF_Font* font);
    void _release();

    static constexpr std::size_t M_SCRATCH_BYTES = 4096; // a label's layout, most labels' whole

    std::string m_builtText; // the Text the pieces show
    Key m_key;
    std::vector<Piece> m_pieces;
    // Where a rebuild lays its text out, emptied at the start of each: a label changing
    // asks the heap for nothing unless it is long.
    alignas(std::max_align_t) std::byte m_scratchBuffer[M_SCRATCH_BYTES];
    std::pmr::monotonic_buffer_resource m_scratch{m_scratchBuffer, sizeof(m_scratchBuffer)};
};

} // namespace engine
