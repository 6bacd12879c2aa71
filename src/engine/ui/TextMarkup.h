// Splits a UI text into plain-text runs and inline icons. The one tag understood is
// <sprite index=N>, which stands for icon N of the text's icon sheet. A tag naming an
// icon the sheet does not have, or any other tag, stays in the text as it was written and
// is logged once per distinct tag. A '<' that does not open a tag is plain text.
#pragma once

#include <cstddef>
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
    std::string Text;  // the characters of a TEXT run (UTF-8)
    int IconIndex = 0; // the icon of an ICON run, 0..iconCount-1

    bool operator==(const TextRun&) const = default;
};

class TextMarkup
{
public:
    // The runs of text in order; neighbouring plain text is merged into one run, and an
    // empty text gives no runs. iconCount: how many icons the sheet has.
    static std::vector<TextRun> Parse(std::string_view text, std::size_t iconCount);
};

} // namespace engine
