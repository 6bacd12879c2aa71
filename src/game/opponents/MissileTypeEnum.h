// The three kinds of homing missile, from the slow, clumsy first kind to the fast, sharp
// third. The index of a kind is the index of its launch timer and of its pool size in the
// level's difficulty (MissileLevel1..3, RespawnMissiles1..3).
#pragma once

#include <cstdint>

namespace game
{

enum class MissileTypeEnum : std::int32_t
{
    MISSILE_TYPE_1 = 0,
    MISSILE_TYPE_2 = 1,
    MISSILE_TYPE_3 = 2,
};

} // namespace game
