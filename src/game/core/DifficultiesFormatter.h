// Turns the downloaded difficulty record into the list of difficulties the levels play.
// Each entry of a member's list is a number n (the pair (n, n)), a range "min-max", or
// any text containing "n/a" (the pair (0, 0)); spaces around numbers are allowed.
#pragma once

#include "game/core/DifficultiesDB.h"
#include "game/core/DifficultyData.h"

#include <optional>
#include <string_view>
#include <vector>

namespace game
{

class DifficultiesFormatter
{
public:
    // Builds one DifficultyData per entry of "Boxes" (difficulty k + 1 at index k) and
    // replaces datas with it. A member with fewer entries than "Boxes", an invalid entry
    // or an empty "Boxes" stops the parse with one error line naming the member and the
    // difficulty; datas is then left as it was and the result is false. Extra entries are
    // ignored; ranges whose max is below their min are kept and reported in one warning.
    // Values beyond a member's bound (0 up to far above what the shipped records use) are
    // clamped into it, with one warning per member naming the difficulties.
    static bool FormatDifficulties(const DifficultiesDB& record, std::vector<DifficultyData>& datas);

    // One entry as a pair (Min, Max); none when it is empty or not a number, a range or
    // n/a. Only the first two parts of "a-b-c" are read.
    static std::optional<MinMaxPair> GetValue(std::string_view entry);
};

} // namespace game
