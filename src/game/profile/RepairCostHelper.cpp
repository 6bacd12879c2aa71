#include "game/profile/RepairCostHelper.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace game
{

int RepairCostHelper::GetPrice(int numTries)
{
    assert(numTries >= 0 && "the number of tries is never negative");
    // In 64 bits so that no count of tries can overflow.
    const std::int64_t price =
        M_START_PRICE + static_cast<std::int64_t>(std::max(numTries, 0)) * M_INCREMENT_PRICE;
    return static_cast<int>(std::min<std::int64_t>(M_MAX_PRICE, price));
}

} // namespace game
