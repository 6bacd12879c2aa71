// The player's record as the cloud database stores it at users/<user id>. Read by member
// name: missing members keep the values of a new record, other members are ignored.
#pragma once

#include "engine/records/Record.h"

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace game
{

struct PlayerDB
{
    // Member names, also the field names the game writes one at a time.
    static constexpr const char* IS_TEST = "IsTest";
    static constexpr const char* CURR_LEVEL = "CurrLevel";
    static constexpr const char* CURR_TEXTURE_INDEX = "CurrTextureIndex";
    static constexpr const char* LIFE = "Life";
    static constexpr const char* CURR_ITEMS = "CurrItems";
    static constexpr const char* ITEMS_UNLOCKED = "ItemsUnlocked";
    static constexpr const char* GOLD = "Gold";

    bool IsTest = false;       // test account: plays the test difficulties; never written by the game
    int CurrLevel = 0;         // level index played next, from 0
    int CurrTextureIndex = 0;  // selected ship skin
    int Life = 0;              // repair kits
    std::string CurrItems;     // stored and loaded, not used
    std::string ItemsUnlocked; // unlocked skins, see UnlockedShipList
    int Gold = 0;

    // Reads a stored record. None when the text is not a JSON object: the caller must treat
    // that as a failed load, never as a missing record, so that a damaged record is not
    // replaced by a new one. Damaged members are dropped with one warning each and keep
    // the new-record value: a member of the wrong type, a negative number, an unlocked
    // list's pieces that are not skin indices (the good pieces are kept).
    static std::optional<PlayerDB> FromJson(std::string_view text, std::string_view context);
    // The record as compact JSON, members in declaration order (a new record is written so).
    std::string ToJson() const;

    static constexpr auto Fields()
    {
        return std::tuple{
            engine::Field{IS_TEST, &PlayerDB::IsTest},
            engine::Field{CURR_LEVEL, &PlayerDB::CurrLevel},
            engine::Field{CURR_TEXTURE_INDEX, &PlayerDB::CurrTextureIndex},
            engine::Field{LIFE, &PlayerDB::Life},
            engine::Field{CURR_ITEMS, &PlayerDB::CurrItems},
            engine::Field{ITEMS_UNLOCKED, &PlayerDB::ItemsUnlocked},
            engine::Field{GOLD, &PlayerDB::Gold},
        };
    }
};

} // namespace game
