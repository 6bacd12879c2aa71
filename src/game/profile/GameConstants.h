// Fixed gold rewards and the shop's gold price of a repair kit.
#pragma once

namespace game
{

struct GameConstants
{
    static constexpr int NORMAL_GOLD_WIN = 100; // a won level
    static constexpr int WIN_COINS_FROM_REWARDED_VIDEO =
        300; // a won level with the video watched, instead of 100
    static constexpr int HOME_COINS_FROM_REWARDED_VIDEO = 100; // a video watched from the ship shop
    // One repair kit bought in the ship shop: two plain wins, so that a first revival (one
    // kit) is a treat and a third in one level (five kits) costs as much as a first ship.
    static constexpr int REPAIR_KIT_GOLD_PRICE = 200;
};

} // namespace game
