// The version of the game's simulation: what a level becomes from its seed, its difficulty
// record and the player's inputs. A replay holds the version that recorded it and is
// played only by the same one. Raise it with every change that can change how a recorded
// level plays out (physics, a manager's step order, a setting of the field, a draw from the
// generator added or moved); changes to drawing, sound and screens leave it as it is.
#pragma once

#include <cstdint>

namespace game
{

inline constexpr std::uint32_t SIMULATION_VERSION = 2;

} // namespace game
