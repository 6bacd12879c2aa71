// Lives a repair costs (continuing a lost level): 1, 3, 5, then 5 for every later try.
#pragma once

namespace game
{

class RepairCostHelper
{
public:
    // min(M_MAX_PRICE, M_START_PRICE + numTries * M_INCREMENT_PRICE), numTries being the
    // earlier tries in the current level (>= 0).
    static int GetPrice(int numTries);

private:
    static constexpr int M_START_PRICE = 1;
    static constexpr int M_INCREMENT_PRICE = 2;
    static constexpr int M_MAX_PRICE = 5;
};

} // namespace game
