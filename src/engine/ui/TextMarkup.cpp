/*
 * Scans a UI text for '<' and cuts it into text and icon runs. Parse picks out each candidate tag
 * and _spriteIndex checks its form; only a valid index below the icon count ends the plain stretch
 * that began at plainBegin. Any other tag stays inside that stretch and goes to _reportOnce, whose
 * set of tags already seen is shared by all calls for the life of the process.
 */
#include "engine/ui/TextMarkup.h"

#include "engine/core/Log.h"

#include <cctype>
#include <optional>
#include <string>
#include <unordered_set>

namespace engine
{

namespace
{

bool _isSpace(char c)
{
    return c == ' ' || c == '\t';
}

// The icon index of a well-formed "<sprite index=N>" (N may be quoted), or nothing.
std::optional<long> _spriteIndex(std::string_view tag)
{
    std::size_t i = 1; // past '<'
    const auto skipSpaces = [&] {
        while (i < tag.size() && _isSpace(tag[i]))
            ++i;
    };
    const auto word = [&](std::string_view expected) {
        // i never passes tag.size(), which substr requires; beyond it, it would throw.
        if (tag.substr(i, expected.size()) != expected)
            return false;
        i += expected.size();
        return true;
    };
    skipSpaces();
    if (!word("sprite") || i >= tag.size() || !_isSpace(tag[i]))
        return std::nullopt;
    skipSpaces();
    if (!word("index"))
        return std::nullopt;
    skipSpaces();
    if (!word("="))
        return std::nullopt;
    skipSpaces();
    const bool quoted = i < tag.size() && tag[i] == '"';
    if (quoted)
        ++i;
    const std::size_t digitsBegin = i;
    while (i < tag.size() && std::isdigit(static_cast<unsigned char>(tag[i])))
        ++i;
    const std::size_t digits = i - digitsBegin;
    // At most six digits keep std::stol in range and the later cast to int lossless: 999999 is
    // accepted, 1000000 is not.
    if (digits == 0 || digits > 6)
        return std::nullopt;
    const long index = std::stol(std::string(tag.substr(digitsBegin, digits)));
    if (quoted && !word("\""))
        return std::nullopt;
    skipSpaces();
    // For "<sprite index=3>" i ends at 15 and the size is 16. Anything extra before the '>' makes
    // the tag unknown.
    if (i + 1 != tag.size()) // only the closing '>' may remain
        return std::nullopt;
    return index;
}

void _reportOnce(std::string_view tag, std::string_view why, std::string_view text)
{
    static std::unordered_set<std::string> reported;
    // The tag alone is the key, so the same tag in a second text is not logged again.
    if (reported.insert(std::string(tag)).second)
        Log::Warning("Text: " + std::string(why) + " " + std::string(tag) + " in \"" + std::string(text) +
                     "\", drawn as plain text");
}

void _appendText(std::pmr::vector<TextRun>& runs, std::string_view text)
{
    // Dropping empty stretches means two adjacent icons get no empty run between them.
    if (text.empty())
        return;
    if (runs.empty() || runs.back().Kind != TextRunKind::TEXT)
        runs.push_back({TextRunKind::TEXT, std::pmr::string(runs.get_allocator()), 0});
    runs.back().Text += text;
}

} // namespace

std::pmr::vector<TextRun> TextMarkup::Parse(std::string_view text, std::size_t iconCount,
                                            std::pmr::memory_resource* memory)
{
    std::pmr::vector<TextRun> runs(memory);
    std::size_t plainBegin = 0;
    std::size_t i = 0;
    while ((i = text.find('<', i)) != std::string_view::npos)
    {
        // A tag opens with a letter (after optional spaces) and closes before the next '<'.
        std::size_t first = i + 1;
        while (first < text.size() && _isSpace(text[first]))
            ++first;
        // In "a <b <sprite index=0>" the search from the first '<' stops at the second, so the
        // first is plain text and the scan resumes one character later, in time to find the real
        // tag.
        const std::size_t close = text.find_first_of("<>", i + 1);
        if (first >= text.size() || !std::isalpha(static_cast<unsigned char>(text[first])) ||
            close == std::string_view::npos || text[close] != '>')
        {
            ++i;
            continue;
        }
        const std::string_view tag = text.substr(i, close + 1 - i);
        const std::optional<long> index = _spriteIndex(tag);
        if (!index)
            _reportOnce(tag, "unknown markup", text);
        else if (*index >= static_cast<long>(iconCount))
            _reportOnce(tag,
                        "no icon " + std::to_string(*index) + " in a sheet of " + std::to_string(iconCount) +
                            ":",
                        text);
        else
        {
            _appendText(runs, text.substr(plainBegin, i - plainBegin));
            runs.push_back({TextRunKind::ICON, std::pmr::string(memory), static_cast<int>(*index)});
            plainBegin = close + 1;
        }
        // A rejected tag is skipped too, but plainBegin stays behind it, so its characters go out
        // with the next plain stretch.
        i = close + 1;
    }
    // Without a valid tag plainBegin is still 0 and the whole text becomes one run.
    _appendText(runs, text.substr(plainBegin));
    return runs;
}

} // namespace engine
