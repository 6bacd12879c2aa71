// Where the profile's changes are written: one field of the player's cloud record at a
// time, right after the value changes in memory, without waiting for the outcome. The
// cloud database implements it; tests use a recording double.
#pragma once

#include <string>

namespace game
{

class PlayerStore
{
public:
    virtual ~PlayerStore() = default;

    // Sets the member paramName ("CurrLevel", "Gold", ...) of the player record.
    virtual void UpdatePlayerValue(const std::string& paramName, int value) = 0;
    virtual void UpdatePlayerValue(const std::string& paramName, const std::string& value) = 0;
    // The ship shop's video was watched to its end and its gold written: a store that pays
    // that gold only by its own rule (the hosted one) is asked for it. Nothing by default.
    virtual void ClaimShopVideoGold() {}

    // The store to write through: store itself, or, in a run without a cloud record
    // (null), one that keeps nothing, so the change stays in memory only.
    static PlayerStore& OrDiscard(PlayerStore* store);
};

} // namespace game
