/*
 * Looks up the price by ships already bought: 0 gives 1000, 3 and above give 5000.
 */
#include "game/profile/RandomShipPriceHelper.h"

#include <cassert>

namespace game
{

int RandomShipPriceHelper::GetPrice(int num)
{
    assert(num >= 0 && "the number of ships bought is never negative");
    if (num < 0)
        num = 0;
    return num < static_cast<int>(M_PRICE.size()) ? M_PRICE[num] : M_PRICE.back();
}

} // namespace game
