// Gold price of a random ship unlock: 1000, 2000, 4000, then 5000 for every later one.
#pragma once

#include <array>

namespace game
{

class RandomShipPriceHelper
{
public:
    // Price of the unlock after num ships already bought (the unlocked skins minus
    // skin 0); num >= 0. The last price holds for every num past the table.
    static int GetPrice(int num);

private:
    static constexpr std::array<int, 4> M_PRICE = {1000, 2000, 4000, 5000};
};

} // namespace game
