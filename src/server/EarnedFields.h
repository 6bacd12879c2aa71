// The fields of a player's record that only verified wins raise: CurrLevel (the level the
// player is at) and Gold. A direct write may leave them as stored and may lower Gold (the
// shop's spending), but never raise either or move CurrLevel: those rise through a
// verified run (POST /v1/runs). A missing field counts as 0, as in a new player's record.
#pragma once

#include "server/NodeTree.h"
#include "server/RunStore.h"

#include <string>
#include <vector>

namespace cloud
{

class EarnedFields
{
public:
    static constexpr const char* CURR_LEVEL = "CurrLevel";
    static constexpr const char* GOLD = "Gold";

    // Whether a write of leaves at path (in the player's tree at root) touches either field.
    static bool Touches(const std::string& root, const std::string& path);
    // Empty when the write keeps to the rule, else the reason it is refused.
    static std::string CheckWrite(const std::string& root, const std::string& path,
                                  const std::vector<NodeLeaf>& leaves, const EarnedValues& stored);
};

} // namespace cloud
