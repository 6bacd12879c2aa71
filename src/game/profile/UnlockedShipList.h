// The text form of the unlocked ship skins: decimal skin indices separated by "," with no
// spaces ("0,3,7"). Empty text stands for skin 0 alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game
{

class UnlockedShipList
{
public:
    // The indices in order; [0] for empty text or when no piece is good. Pieces that are not a non-negative
    // decimal integer (damaged data, for example an empty piece between two commas) are skipped and, when
    // badPieces is given, listed there separated by ", " with quotes.
    static std::vector<int> Parse(std::string_view text, std::string* badPieces = nullptr);
    // The text without its bad pieces: empty when no good piece is left.
    static std::string Clean(std::string_view text);
};

} // namespace game
