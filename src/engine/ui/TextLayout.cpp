/*
 * Turns text runs into measured lines by greedy word wrapping. Build feeds the runs in order to a
 * LineBuilder, which gathers characters and icons into a pending word. A space, a newline or the
 * end of the input moves that word onto the current line, closing the line first if the word would
 * not fit. Closing a line merges neighbouring text into segments and gives each its position and
 * width.
 */
#include "engine/ui/TextLayout.h"

#include <iterator>

namespace engine
{

namespace
{

// One piece of a line before neighbouring text is merged: some characters or one icon.
struct Piece
{
    std::pmr::string Text;
    int IconIndex = -1;
};

// Good for one layout, since Finish moves the lines out. It keeps only a reference to the
// measuring function, which must outlive it.
class LineBuilder
{
public:
    LineBuilder(float maxWidth, float iconWidth, const TextLayout::Measure& measure,
                std::pmr::memory_resource* memory)
        : m_maxWidth(maxWidth), m_iconWidth(iconWidth), m_measure(measure), m_memory(memory), m_lines(memory),
          m_line(memory), m_word(memory), m_space(memory)
    {}

    void AddText(std::string_view text)
    {
        for (char c : text)
        {
            if (c == '\n')
            {
                _endWord();
                _endLine();
                // Spaces before a newline are dropped here, while spaces after it stay pending and
                // indent the next line.
                m_space.clear();
            }
            else if (c == ' ')
            {
                _endWord();
                m_space += c;
            }
            else
            {
                // Text after an icon needs a new piece, but a new run alone does not: the pending
                // word survives between calls, so a word may span several runs.
                if (m_word.empty() || m_word.back().IconIndex >= 0)
                    m_word.push_back({std::pmr::string(m_memory), -1});
                m_word.back().Text += c;
            }
        }
    }

    void AddIcon(int index) { m_word.push_back({std::pmr::string(m_memory), index}); }

    std::pmr::vector<TextLine> Finish()
    {
        _endWord();
        // A text of spaces alone gives no lines, while "a\n" gives two, the second empty.
        if (m_anything)
            _endLine();
        // The move matters: returning a member plainly would copy it, and a pmr copy takes the
        // default resource instead of m_memory.
        return std::move(m_lines);
    }

private:
    void _endWord()
    {
        if (m_word.empty())
            return;
        float wordWidth = 0.0f;
        for (const Piece& piece : m_word)
            wordWidth += piece.IconIndex >= 0 ? m_iconWidth : m_measure(piece.Text);
        const float spaceWidth = m_space.empty() ? 0.0f : m_measure(m_space);
        // An empty line takes its word whatever the width, so an overlong word leaves no blank
        // line before it. With a maximum of 100, a line of 60 and a space of 10, a word of 30
        // still fits and one of 40 breaks.
        if (!m_line.empty() && m_maxWidth > 0.0f && m_lineWidth + spaceWidth + wordWidth > m_maxWidth)
        {
            _endLine();
            m_space.clear(); // the break replaces the space
        }
        if (!m_space.empty())
            m_line.push_back({std::pmr::string(m_space, m_memory), -1});
        // Moved, not copied: a copy would leave the caller's memory for the heap's.
        m_line.insert(m_line.end(), std::make_move_iterator(m_word.begin()),
                      std::make_move_iterator(m_word.end()));
        // spaceWidth was measured before a break could drop the spaces, so it counts only if they
        // were really placed.
        m_lineWidth += (m_space.empty() ? 0.0f : spaceWidth) + wordWidth;
        m_space.clear();
        m_word.clear();
        m_anything = true;
    }

    void _endLine()
    {
        TextLine line{std::pmr::vector<TextSegment>(m_memory), 0.0f};
        for (Piece& piece : m_line)
        {
            if (piece.IconIndex < 0 && !line.Segments.empty() && line.Segments.back().IconIndex < 0)
                line.Segments.back().Text += piece.Text;
            else
                line.Segments.push_back({std::move(piece.Text), piece.IconIndex, 0.0f, 0.0f});
        }
        // Measured again as whole segments, so kerning across spaces counts.
        for (TextSegment& segment : line.Segments)
        {
            // Segments sit end to end: widths 30, 20 and 10 give X values 0, 30 and 50 and a line
            // width of 60.
            segment.X = line.Width;
            segment.Width = segment.IconIndex >= 0 ? m_iconWidth : m_measure(segment.Text);
            line.Width += segment.Width;
        }
        m_lines.push_back(std::move(line));
        m_line.clear();
        m_lineWidth = 0.0f;
        m_anything = true;
    }

    float m_maxWidth;
    float m_iconWidth;
    const TextLayout::Measure& m_measure;
    std::pmr::memory_resource* m_memory;
    std::pmr::vector<TextLine> m_lines;
    std::pmr::vector<Piece> m_line; // the line being filled
    float m_lineWidth = 0.0f;
    std::pmr::vector<Piece> m_word; // the word being read
    std::pmr::string m_space;       // spaces since the last word
    bool m_anything = false;        // a word or a newline was seen
};

} // namespace

std::pmr::vector<TextLine> TextLayout::Build(const std::pmr::vector<TextRun>& runs, float maxWidth,
                                             float iconWidth, const Measure& measure,
                                             std::pmr::memory_resource* memory)
{
    LineBuilder builder(maxWidth, iconWidth, measure, memory);
    for (const TextRun& run : runs)
    {
        if (run.Kind == TextRunKind::ICON)
            builder.AddIcon(run.IconIndex);
        else
            builder.AddText(run.Text);
    }
    return builder.Finish();
}

} // namespace engine
