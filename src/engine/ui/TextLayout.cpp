#include "engine/ui/TextLayout.h"

namespace engine
{

namespace
{

// One piece of a line before neighbouring text is merged: some characters or one icon.
struct Piece
{
    std::string Text;
    int IconIndex = -1;
};

class LineBuilder
{
public:
    LineBuilder(float maxWidth, float iconWidth, const TextLayout::Measure& measure)
        : m_maxWidth(maxWidth), m_iconWidth(iconWidth), m_measure(measure)
    {
    }

    void AddText(std::string_view text)
    {
        for (char c : text)
        {
            if (c == '\n')
            {
                _endWord();
                _endLine();
                m_space.clear();
            }
            else if (c == ' ')
            {
                _endWord();
                m_space += c;
            }
            else
            {
                if (m_word.empty() || m_word.back().IconIndex >= 0)
                    m_word.push_back({});
                m_word.back().Text += c;
            }
        }
    }

    void AddIcon(int index) { m_word.push_back({{}, index}); }

    std::vector<TextLine> Finish()
    {
        _endWord();
        if (m_anything)
            _endLine();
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
        if (!m_line.empty() && m_maxWidth > 0.0f && m_lineWidth + spaceWidth + wordWidth > m_maxWidth)
        {
            _endLine();
            m_space.clear(); // the break replaces the space
        }
        if (!m_space.empty())
            m_line.push_back({m_space, -1});
        m_line.insert(m_line.end(), m_word.begin(), m_word.end());
        m_lineWidth += (m_space.empty() ? 0.0f : spaceWidth) + wordWidth;
        m_space.clear();
        m_word.clear();
        m_anything = true;
    }

    void _endLine()
    {
        TextLine line;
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
    std::vector<TextLine> m_lines;
    std::vector<Piece> m_line; // the line being filled
    float m_lineWidth = 0.0f;
    std::vector<Piece> m_word; // the word being read
    std::string m_space;       // spaces since the last word
    bool m_anything = false;   // a word or a newline was seen
};

} // namespace

std::vector<TextLine> TextLayout::Build(const std::vector<TextRun>& runs, float maxWidth, float iconWidth,
                                        const Measure& measure)
{
    LineBuilder builder(maxWidth, iconWidth, measure);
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
