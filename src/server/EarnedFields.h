// The fields of a player's record that only the service's rules change:
// - CurrLevel rises only with a verified run (POST /v1/runs); a direct write never moves it.
// - Gold rises only with a verified win's prize or a shop video's reward (POST /v1/runs,
//   POST /v1/rewards); a direct write may lower it (the shop's spending), never raise it.
// - What a direct write adds is bought with the stored Gold, by the shop's prices, in the
//   same write: a repair kit (Life + 1) costs REPAIR_KIT_PRICE; a ship added to
//   ItemsUnlocked costs the random unlock's price for the ships already bought. The
//   service takes the price; the Gold the write leaves is the lower of what it says and
//   what the price leaves. Too little Gold, and the write is refused.
// - A ship once unlocked stays unlocked (skin 0 always is); CurrTextureIndex names an
//   unlocked ship; IsTest is the administrator's.
// A missing field counts as in a new player's record; a value of the wrong kind is refused.
#pragma once

#include "server/NodeTree.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cloud
{

// What a player's record holds of those fields.
struct EarnedValues
{
    std::int64_t CurrLevel = 0;
    std::int64_t Gold = 0;
    std::int64_t Life = 0;
    std::int64_t CurrTextureIndex = 0;
    std::vector<std::int64_t> Ships{0}; // ItemsUnlocked's skins, 0 first
    bool IsTest = false;
};

// The service's answer to a direct write that touches them.
struct EarnedVerdict
{
    std::string Refusal;              // empty when the write keeps to the rules
    std::optional<std::int64_t> Gold; // the Gold the write leaves, when it buys something
};

class EarnedFields
{
public:
    static constexpr const char* CURR_LEVEL = "CurrLevel";
    static constexpr const char* GOLD = "Gold";
    static constexpr const char* LIFE = "Life";
    static constexpr const char* CURR_TEXTURE_INDEX = "CurrTextureIndex";
    static constexpr const char* ITEMS_UNLOCKED = "ItemsUnlocked";
    static constexpr const char* IS_TEST = "IsTest";
    static constexpr std::array<const char*, 6> NAMES = {CURR_LEVEL,         GOLD,           LIFE,
                                                         CURR_TEXTURE_INDEX, ITEMS_UNLOCKED, IS_TEST};

    // The shop's prices, as the game has them.
    static constexpr std::int64_t REPAIR_KIT_PRICE = 200;
    static constexpr std::array<std::int64_t, 4> SHIP_PRICES = {1000, 2000, 4000, 5000};
    // The gold of the shipShopNumber-th ship bought (from 0): the last price from then on.
    static std::int64_t ShipPrice(std::size_t shipsBought);

    // The paths of the fields in the player's tree at root.
    static std::vector<std::string> Paths(const std::string& root);
    // Whether a write at path (in the player's tree at root) touches any of them.
    static bool Touches(const std::string& root, const std::string& path);
    // The stored values from the leaves kept at Paths(root); a damaged one reads as a new
    // record's (ships: the good pieces).
    static EarnedValues FromLeaves(const std::string& root, const std::vector<NodeLeaf>& stored);
    // Judges a write of leaves at path against the stored values.
    static EarnedVerdict Judge(const std::string& root, const std::string& path,
                               const std::vector<NodeLeaf>& leaves, const EarnedValues& stored);
};

} // namespace cloud
