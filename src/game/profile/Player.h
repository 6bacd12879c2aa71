// The in-memory profile of the signed-in player: level, selected skin, lives, gold and
// unlocked skins. One per run (the game session's), filled from the cloud record once it has loaded and
// then read and changed by the game controller and the screens. The economy operations
// below change the profile and write each changed field through a PlayerStore at once.
#pragma once

#include "game/profile/PlayerValueEnum.h"

#include "engine/core/Signal.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game
{

struct PlayerDB;
class PlayerStore;

class Player
{
public:
    // A currency changed through AddValue or SetValue: (which, new value, previous value).
    engine::Signal<Player, PlayerValueEnum, float, float> SignalOnValueUpdated;

    bool IsTest = false;               // test account: plays the test difficulties
    std::int32_t CurrLevel = 0;        // index of the level played next, from 0; screens show it plus 1
    std::int32_t CurrTextureIndex = 0; // selected ship skin, an index into the ship sprites
    std::int32_t Life = 0;             // repair kits
    std::string ItemsUnlocked;         // unlocked skins, see UnlockedShipList
    std::int32_t Gold = 0;

    // The run's profile (the game session's), made with the values above on first use.
    static Player& Instance();

    // Gold for GOLD, Life for LIFE, 0 for any other type.
    int GetValue(PlayerValueEnum type) const;
    // Stores newValue for GOLD or LIFE and signals (type, new, old); any other type stores
    // nothing and signals (type, newValue, -1).
    void SetValue(PlayerValueEnum type, int newValue);
    // Adds valueToAdd (negative to spend; no lower bound, callers check the balance) to
    // GOLD or LIFE and signals (type, new, old); any other type signals (type, -1, -1).
    void AddValue(PlayerValueEnum type, int valueToAdd);
    bool CanAfford(int price) const { return Gold >= price; }

    // The unlocked skins in order, [0] when none is recorded; damaged pieces are skipped.
    std::vector<int> GetAllUnlockedShips() const;
    // Appends a skin ("0" first when the list is empty); duplicates are not checked.
    void AddShipUnlocked(int shipIndex);
    // Gold price of the next random unlock, from the number of skins already bought.
    int RandomShipPrice() const;

    // Copies the loaded cloud record in one step. No signal.
    void UpdateFrom(const PlayerDB& playerDB);

    // Economy events. Each writes the fields it changes, in the order named.
    // A level was won: CurrLevel + 1 (writes CurrLevel).
    void WinLevel(PlayerStore& store);
    // The win screen pays NORMAL_GOLD_WIN, or WIN_COINS_FROM_REWARDED_VIDEO when the video
    // was watched to the end; no signal (writes Gold).
    void PayWinGold(bool watchedVideo, PlayerStore& store);
    // A video watched from the ship shop: AddValue(GOLD, HOME_COINS_FROM_REWARDED_VIDEO)
    // (writes Gold, then claims the video's gold from a store that pays it itself).
    void PayShopVideoGold(PlayerStore& store);
    // One repair kit bought with gold in the ship shop: when the player can afford
    // REPAIR_KIT_GOLD_PRICE, spends it and adds a kit, both through AddValue, and returns
    // true (writes Life, then Gold); otherwise changes nothing and returns false.
    bool BuyRepairKit(PlayerStore& store);
    // Starts a random unlock: when the player can afford RandomShipPrice, spends it through
    // AddValue and returns true; otherwise changes nothing and returns false. Nothing is
    // written until the drawn ship is unlocked.
    bool PayRandomShip();
    // The drawn ship is unlocked and selected (writes ItemsUnlocked, CurrTextureIndex, Gold).
    void UnlockShip(int shipIndex, PlayerStore& store);
    // An owned ship is selected (writes CurrTextureIndex).
    void SelectShip(int shipIndex, PlayerStore& store);
    // A lost level continued with lives: when Life covers the repair price of numTries
    // earlier tries, spends it with the LIFE signal and returns true (writes Life);
    // otherwise changes nothing and returns false.
    bool Repair(int numTries, PlayerStore& store);
    // The player chose where to play next (the difficulty shortcut) (writes CurrLevel).
    void SetLevel(int level, PlayerStore& store);
};

} // namespace game
