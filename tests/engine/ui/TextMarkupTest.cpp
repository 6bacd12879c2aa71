/*
 * Parses label text into runs of plain text and icons, then lays those runs out as lines of placed
 * segments. A made-up measure of ten units per byte and icons 20 units wide let every width be
 * worked out by hand, without a font. Parsing is checked alone first; the layout tests then feed
 * its result into Build. The last one checks where the memory for both steps comes from.
 */
#include "engine/ui/TextMarkup.h"
#include "engine/ui/TextLayout.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory_resource>
#include <new>
#include <vector>

namespace
{

using engine::Log;
using engine::LogLevel;
using engine::TextLayout;
using engine::TextLine;
using engine::TextMarkup;
using engine::TextRun;
using engine::TextRunKind;

TextRun _text(const char* text)
{
    return {TextRunKind::TEXT, text, 0};
}
TextRun _icon(int index)
{
    return {TextRunKind::ICON, {}, index};
}

TEST(TextMarkupTest, SpriteTagsSplitTheTextAndAnythingElseStaysPlain)
{
    struct Case
    {
        const char* Text;
        std::pmr::vector<TextRun> Runs;
        bool Warns;
    };
    // A closed tag that can't be used stays as text and warns, while an unclosed one or a loose
    // "<" stays as text silently. Quotes and extra spaces inside a sprite tag are accepted. The
    // bold pair is two bad tags in one text, yet gives one warning.
    const Case cases[] = {
        {"Gold <sprite index=2>!", {_text("Gold "), _icon(2), _text("!")}, false},
        {"<sprite index=0><sprite index=3>", {_icon(0), _icon(3)}, false},
        {"<sprite index=\"1\"> x", {_icon(1), _text(" x")}, false},
        {"< sprite  index = 1 >", {_icon(1)}, false},
        {"x <sprite index=4> y", {_text("x <sprite index=4> y")}, true}, // the sheet has 0..3
        {"<sprite index=two>", {_text("<sprite index=two>")}, true},
        {"<sprite index=1", {_text("<sprite index=1")}, false},
        {"<b>bold</b> <sprite index=0>", {_text("<b>bold</b> "), _icon(0)}, true},
        {"3 < 5 and 6 > 2", {_text("3 < 5 and 6 > 2")}, false},
        {"", {}, false},
    };
    Log::SetEcho(false);
    for (const Case& c : cases)
    {
        Log::ResetCounts();
        // The 4 is the number of icons, so valid indexes run from 0 to 3.
        EXPECT_EQ(TextMarkup::Parse(c.Text, 4), c.Runs) << c.Text;
        EXPECT_EQ(Log::Count(LogLevel::WARNING), c.Warns ? 1u : 0u) << c.Text;
    }

    // A bad tag is reported once, however often its text is parsed again.
    Log::ResetCounts();
    // This text was already parsed in the table above, which used up its warning. ResetCounts
    // clears the count but not the memory of what was reported, so the order of these steps
    // matters.
    TextMarkup::Parse("x <sprite index=4> y", 4);
    EXPECT_EQ(Log::Count(LogLevel::WARNING), 0u);
    Log::SetEcho(true);
}

// Ten units per byte, so widths can be read off the strings.
const TextLayout::Measure M_MEASURE = [](std::string_view text) {
    return 10.0f * static_cast<float>(text.size());
};

// Joins each line's segments into one string, with "#" for an icon, so that line breaks can be
// compared without positions.
std::vector<std::string> _lineTexts(const std::pmr::vector<TextLine>& lines)
{
    std::vector<std::string> texts;
    for (const TextLine& line : lines)
    {
        std::string text;
        for (const auto& segment : line.Segments)
            text += segment.IconIndex >= 0 ? "#" : segment.Text;
        texts.push_back(text);
    }
    return texts;
}

TEST(TextLayoutTest, WrapsBetweenWordsAtTheWidthAndBreaksAtNewlines)
{
    struct Case
    {
        const char* Text;
        float MaxWidth;
        std::vector<std::string> Lines;
    };
    // "one two" is 7 bytes, so 70 wide. A word wider than the limit gets its own line unbroken,
    // and a final newline adds an empty line. Spaces are kept at the start of a text but dropped
    // at a line's end. "pay #5" takes 40 + 20 + 10 = 70 of 80, and " now" would need 40 more.
    const Case cases[] = {
        {"one two three", 75, {"one two", "three"}},
        {"one two three", 70, {"one two", "three"}}, // exactly the width still fits
        {"one two three", 0, {"one two three"}},     // no wrapping
        {"hi incomprehensible ok", 50, {"hi", "incomprehensible", "ok"}},
        {"a\n\nb\n", 0, {"a", "", "b", ""}},
        {"  lead  trail  ", 0, {"  lead  trail"}},
        {"pay <sprite index=0>5 now", 80, {"pay #5", "now"}}, // the icon sticks to its word
        {"", 100, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(_lineTexts(TextLayout::Build(TextMarkup::Parse(c.Text, 1), c.MaxWidth, 20.0f, M_MEASURE)),
                  c.Lines)
            << c.Text << " in " << c.MaxWidth;
}

TEST(TextLayoutTest, SegmentsArePlacedAlongTheLine)
{
    // Each segment starts where the last one ends: four bytes give 40, the icon ends at 60 and two
    // more bytes end at 80. The spaces stay in the text segments, so they count in the widths.
    const std::pmr::vector<TextLine> lines =
        TextLayout::Build(TextMarkup::Parse("pay <sprite index=0> 5", 1), 0.0f, 20.0f, M_MEASURE);
    ASSERT_EQ(lines.size(), 1u);
    const auto& segments = lines[0].Segments;
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0].Text, "pay ");
    EXPECT_FLOAT_EQ(segments[0].X, 0.0f);
    EXPECT_EQ(segments[1].IconIndex, 0);
    EXPECT_FLOAT_EQ(segments[1].X, 40.0f);
    EXPECT_FLOAT_EQ(segments[1].Width, 20.0f);
    EXPECT_EQ(segments[2].Text, " 5");
    EXPECT_FLOAT_EQ(segments[2].X, 60.0f);
    EXPECT_FLOAT_EQ(lines[0].Width, 80.0f);
}

// A label laid out in a caller's arena takes all its memory from it: with no other memory
// to be had (the default resource refuses), a wrapped, iconed, multi-line text still lays
// out the same.
TEST(TextLayoutTest, ALayoutInAnArenaTakesNoOtherMemory)
{
    const char* text = "Bring every box <sprite index=0> to the tower\nbefore the pirates take them";
    // The expected lines are laid out with ordinary memory, before the default resource is
    // replaced.
    const std::vector<std::string> expected =
        _lineTexts(TextLayout::Build(TextMarkup::Parse(text, 1), 300.0f, 20.0f, M_MEASURE));

    alignas(std::max_align_t) std::byte buffer[8192];
    // The null upstream makes the arena throw bad_alloc once its 8192 bytes are used up, instead
    // of fetching more.
    std::pmr::monotonic_buffer_resource arena(buffer, sizeof(buffer), std::pmr::null_memory_resource());
    std::pmr::memory_resource* const previous =
        std::pmr::set_default_resource(std::pmr::null_memory_resource());
    std::vector<std::string> laidOut;
    try
    {
        // Parse and Build both get the arena, because the default resource now refuses every
        // request.
        const std::pmr::vector<TextLine> lines =
            TextLayout::Build(TextMarkup::Parse(text, 1, &arena), 300.0f, 20.0f, M_MEASURE, &arena);
        // The default resource is process-wide, so it is put back on both paths, and in the
        // handler before FAIL leaves the test.
        std::pmr::set_default_resource(previous);
        // Copies the texts into ordinary strings that outlive the lines, which end with this
        // block.
        laidOut = _lineTexts(lines);
    }
    catch (const std::bad_alloc&)
    {
        std::pmr::set_default_resource(previous);
        FAIL() << "the layout asked for memory outside its arena";
    }
    EXPECT_EQ(laidOut, expected);
}

} // namespace
