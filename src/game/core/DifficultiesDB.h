// The difficulty record as the cloud database stores it (node "Difficulties", or
// "Difficulties_test" for test accounts): fifteen texts, each a comma-separated list
// with one entry per difficulty. DifficultiesFormatter turns it into DifficultyData.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game
{

struct DifficultiesDB
{
    std::string Boxes;             // boxes to save; its entry count is the number of difficulties
    std::string Map;               // map size, percent
    std::string Missile_1;         // level-1 missiles
    std::string Missile_2;         // level-2 missiles
    std::string Missile_3;         // level-3 missiles
    std::string Pirate;            // pirate ships
    std::string Respawn_Missile_1; // ms
    std::string Respawn_Missile_2; // ms
    std::string Respawn_Missile_3; // ms
    std::string Respawn_Pirate;    // ms
    std::string Respawn_Boosters;  // ms
    std::string Speed_Missile;     // percent
    std::string Speed_Pirate;      // percent
    std::string Speed_Player;      // percent
    std::string Value;             // stored with the record, not read by the game

    // Reads the record from the node's JSON text. Missing members stay empty; other
    // members are ignored. None, with one error line saying why, when the text is not
    // JSON, is null (an empty node), is not an object, or holds a member that is not a
    // text.
    static std::optional<DifficultiesDB> FromJson(std::string_view text);
};

} // namespace game
