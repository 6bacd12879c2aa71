// The physics layers of the game's scene. Contacts are recognised by object names; the
// layers only keep apart colliders that must not meet, so that no contact is reported
// to the wrong party:
//   DEFAULT        every trigger the ship meets: its body, pickups, the delivery zone,
//                  deadly planet and rock cores, planet zones, black holes
//   MISSILE        the missiles' triggers, which meet everything
//   MISSILE_TARGET what only missiles meet: the tower's collider (the ship must not count
//                  it as a second delivery zone)
#pragma once

#include <cstdint>

namespace scene
{

constexpr int LAYER_DEFAULT = 0;
constexpr int LAYER_MISSILE_TARGET = 9;
constexpr int LAYER_MISSILE = 10;

constexpr std::uint32_t LayerMask(int layer)
{
    return 1u << layer;
}

constexpr std::uint32_t MISSILE_TARGET_MEETS = LayerMask(LAYER_MISSILE);

} // namespace scene
