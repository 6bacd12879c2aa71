// The words in an object's name that say what it is when something touches it: the game
// tells its contacts apart by name, and the scene's templates name their objects with
// these words ("MissileDestCollider", "SpaceShipMain", "TourControlZone", ...). One place
// for both sides, so that a renamed object cannot silently stop a rule.
#pragma once

#include <string_view>

namespace game::CollisionKeys
{

inline constexpr std::string_view DEADLY = "DestCollider"; // planet and rock cores, missiles
inline constexpr std::string_view MISSILE = "Missile";
inline constexpr std::string_view PIRATE = "Pirate";
inline constexpr std::string_view TOWER = "TourControl"; // the tower's zone and its body
inline constexpr std::string_view TOWER_BODY = "TourControlCollider";
inline constexpr std::string_view COLLECTIBLE = "Collectible"; // boxes and boosters
inline constexpr std::string_view PLAYER_SHIP = "SpaceShip";   // any part of the player's ship
inline constexpr std::string_view PLAYER_BODY = "Main";        // the player's ship body
inline constexpr std::string_view PULSE = "Distortion";        // the pulse booster's ring
inline constexpr std::string_view SHIELD = "Shield";           // the shield booster's bubble

// Whether an object of this name carries the key.
constexpr bool Names(std::string_view name, std::string_view key)
{
    return name.find(key) != std::string_view::npos;
}

} // namespace game::CollisionKeys
