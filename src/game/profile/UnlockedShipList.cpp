/*
 * Splits the comma-separated skin list in one shared helper, which judges each piece. Parse
 * collects the good indices and reports the rest; Clean joins the good pieces again as they were
 * written.
 */
#include "game/profile/UnlockedShipList.h"

#include <charconv>

namespace game
{
namespace
{

// Calls onPiece(piece, index, isGood) for every comma-separated piece of a non-empty text.
template <typename F> void _forEachPiece(std::string_view text, F onPiece)
{
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t end = text.find(',', start);
        const std::string_view piece =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        int index = -1;
        const auto [last, error] = std::from_chars(piece.data(), piece.data() + piece.size(), index);
        // A piece is good when the number uses it up entirely: "3x" stops early, " 3" does not
        // start with a digit, "-1" is below 0 and a number too large for int sets error.
        onPiece(piece, index,
                !piece.empty() && error == std::errc() && last == piece.data() + piece.size() && index >= 0);
        // This return must come before the step below: npos + 1 wraps to 0 and the scan would
        // start over.
        if (end == std::string_view::npos)
            return;
        start = end + 1;
    }
}

} // namespace

std::vector<int> UnlockedShipList::Parse(std::string_view text, std::string* badPieces)
{
    if (text.empty())
        return {0};
    std::vector<int> ships;
    _forEachPiece(text, [&](std::string_view piece, int index, bool good) {
        if (good)
            ships.push_back(index);
        else if (badPieces)
            badPieces->append(badPieces->empty() ? "'" : ", '").append(piece).append("'");
    });
    if (ships.empty())
        ships.push_back(0); // skin 0 is always unlocked
    return ships;
}

std::string UnlockedShipList::Clean(std::string_view text)
{
    std::string clean;
    if (text.empty())
        return clean;
    _forEachPiece(text, [&](std::string_view piece, int, bool good) {
        if (good)
            clean.append(clean.empty() ? "" : ",").append(piece);
    });
    return clean;
}

} // namespace game
