// Breaks the runs of a UI text into lines: at explicit newlines, and, when a width is
// given, between words so that no line is wider (a single word wider than the width gets
// a line of its own). Spaces where a line breaks are dropped. Icons take a fixed width
// and join the word they touch. Widths come from a measuring function, so the layout
// needs no font and can be checked on its own.
#pragma once

#include "engine/ui/TextMarkup.h"

#include <functional>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

struct TextSegment
{
    std::pmr::string Text; // the characters, for a text segment
    int IconIndex = -1;    // the icon, for an icon segment (-1: a text segment)
    float X = 0.0f;        // from the start of the line
    float Width = 0.0f;
};

struct TextLine
{
    std::pmr::vector<TextSegment> Segments; // neighbouring text merged, split at icons
    float Width = 0.0f;
};

class TextLayout
{
public:
    // Width of a piece of text in the units of the result (pixels when drawing).
    using Measure = std::function<float(std::string_view)>;

    // maxWidth <= 0: no wrapping. An empty text gives no lines; an empty paragraph (two
    // newlines in a row, or a final newline) gives an empty line. The lines and the work
    // of laying them out take their memory from `memory`.
    static std::pmr::vector<TextLine>
    Build(const std::pmr::vector<TextRun>& runs, float maxWidth, float iconWidth, const Measure& measure,
          std::pmr::memory_resource* memory = std::pmr::get_default_resource());
};

} // namespace engine
