// Fixed gold rewards.
#pragma once

namespace game
{

struct GameConstants
{
    static constexpr int NORMAL_GOLD_WIN = 100; // a won level
    static constexpr int WIN_COINS_FROM_REWARDED_VIDEO =
        300; // a won level with the video watched, instead of 100
    static constexpr int HOME_COINS_FROM_REWARDED_VIDEO = 100; // a video watched from the ship shop
};

} // namespace game
