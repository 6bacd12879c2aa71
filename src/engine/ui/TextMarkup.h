// Splits a UI text into plain-text runs and inline icons. The one tag understood is
// <sprite index=N>, which stands for icon N of the text's icon sheet. A tag naming an
// icon the sheet does not have, or any other tag, stays in the text as it was written and
// is logged once per distinct tag. A '<' that does not open a tag is plain text.
#pragma once

#include <cstddef>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

enum class TextRunKind
{
    TEXT,
    ICON
};

struct TextRun
{
    TextRunKind Kind = TextRunKind::TEXT;
    std::pmr::string Text; // the characters of a TEXT run (UTF-8)
    int IconIndex = 0;     // the icon of an ICON run, 0..iconCount-1

    bool operator==(const TextRun&) const = default;
};

class TextMarkup
{
public:
    // The runs of text in order; neighbouring plain text is merged into one run, and an
    // empty text gives no runs. iconCount: how many icons the sheet has. The runs take
    // their memory from `memory` (a caller's scratch arena, so that laying out a label
    // asks the heap for nothing).
    static std::pmr::vector<TextRun>
    Parse(std::string_view text, std::size_t iconCount,
          std::pmr::memory_resource* memory = std::pmr::get_default_resource());
};

} // namespace engine
