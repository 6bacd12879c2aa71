/*
 * Keeps the player's level, skins, gold and repair kits in memory and passes changes on to a
 * PlayerStore. An economy operation alters the fields first and then writes the new totals, not
 * the differences, so the order inside each method matters. Spending goes through AddValue, which
 * signals the new and the old amount but sets no lower limit, so each purchase checks the balance
 * before it. A random unlock takes two calls: PayRandomShip spends in memory, and UnlockShip later
 * writes the lowered gold together with the new skin.
 */
#include "game/profile/Player.h"

#include "game/profile/GameConstants.h"
#include "game/profile/PlayerDB.h"
#include "game/profile/PlayerStore.h"
#include "game/profile/RandomShipPriceHelper.h"
#include "game/profile/RepairCostHelper.h"
#include "game/profile/UnlockedShipList.h"
#include "game/session/GameSession.h"

namespace game
{

Player& Player::Instance()
{
    return GameSession::Current().Single<Player>();
}

int Player::GetValue(PlayerValueEnum type) const
{
    switch (type)
    {
    case PlayerValueEnum::GOLD:
        return Gold;
    case PlayerValueEnum::LIFE:
        return Life;
    default:
        return 0;
    }
}

void Player::SetValue(PlayerValueEnum type, int newValue)
{
    int previous = -1;
    if (type == PlayerValueEnum::GOLD)
    {
        previous = Gold;
        Gold = newValue;
    }
    else if (type == PlayerValueEnum::LIFE)
    {
        previous = Life;
        Life = newValue;
    }
    // Listeners get floats, which hold whole numbers exactly up to 16,777,216; the fields
    // themselves stay integers.
    SignalOnValueUpdated.Raise(type, static_cast<float>(newValue), static_cast<float>(previous));
}

void Player::AddValue(PlayerValueEnum type, int valueToAdd)
{
    // Null marks a type without a field behind it, so the sum and its signal are written once for
    // both currencies.
    std::int32_t* value = type == PlayerValueEnum::GOLD   ? &Gold
                          : type == PlayerValueEnum::LIFE ? &Life
                                                          : nullptr;
    if (!value)
    {
        SignalOnValueUpdated.Raise(type, -1.0f, -1.0f);
        return;
    }
    const int previous = *value;
    *value += valueToAdd;
    SignalOnValueUpdated.Raise(type, static_cast<float>(*value), static_cast<float>(previous));
}

std::vector<int> Player::GetAllUnlockedShips() const
{
    return UnlockedShipList::Parse(ItemsUnlocked);
}

void Player::AddShipUnlocked(int shipIndex)
{
    // Unlocking skin 3 on an empty list gives "0,3", then skin 7 gives "0,3,7". Without the
    // leading 0 the list would hold skin 3 alone, because Parse supplies skin 0 only when it finds
    // no good piece.
    if (ItemsUnlocked.empty())
        ItemsUnlocked.push_back('0'); // skin 0 is always unlocked
    ItemsUnlocked.append(",").append(std::to_string(shipIndex));
}

int Player::RandomShipPrice() const
{
    // Skin 0 was not bought, hence the minus one: "0,3,7" is three skins, two of them bought, so
    // the next costs 4000.
    return RandomShipPriceHelper::GetPrice(static_cast<int>(GetAllUnlockedShips().size()) - 1);
}

void Player::UpdateFrom(const PlayerDB& playerDB)
{
    IsTest = playerDB.IsTest;
    CurrLevel = playerDB.CurrLevel;
    CurrTextureIndex = playerDB.CurrTextureIndex;
    ItemsUnlocked = playerDB.ItemsUnlocked;
    Life = playerDB.Life;
    Gold = playerDB.Gold;
}

void Player::WinLevel(PlayerStore& store)
{
    ++CurrLevel;
    store.UpdatePlayerValue(PlayerDB::CURR_LEVEL, CurrLevel);
}

void Player::PayWinGold(bool watchedVideo, PlayerStore& store)
{
    Gold += watchedVideo ? GameConstants::WIN_COINS_FROM_REWARDED_VIDEO : GameConstants::NORMAL_GOLD_WIN;
    store.UpdatePlayerValue(PlayerDB::GOLD, Gold);
}

void Player::PayShopVideoGold(PlayerStore& store)
{
    AddValue(PlayerValueEnum::GOLD, GameConstants::HOME_COINS_FROM_REWARDED_VIDEO);
    store.UpdatePlayerValue(PlayerDB::GOLD, Gold);
    store.ClaimShopVideoGold();
}

bool Player::BuyRepairKit(PlayerStore& store)
{
    if (!CanAfford(GameConstants::REPAIR_KIT_GOLD_PRICE))
        return false;
    AddValue(PlayerValueEnum::GOLD, -GameConstants::REPAIR_KIT_GOLD_PRICE);
    AddValue(PlayerValueEnum::LIFE, 1);
    // The kit first: the hosted store takes its price from the gold it holds when the kit
    // arrives, and then finds the gold written after it already as it holds it.
    store.UpdatePlayerValue(PlayerDB::LIFE, Life);
    store.UpdatePlayerValue(PlayerDB::GOLD, Gold);
    return true;
}

bool Player::PayRandomShip()
{
    const int price = RandomShipPrice();
    if (!CanAfford(price))
        return false;
    // Until UnlockShip runs, only the memory knows of this payment; any gold written in between
    // would already carry the lowered total.
    AddValue(PlayerValueEnum::GOLD, -price);
    return true;
}

void Player::UnlockShip(int shipIndex, PlayerStore& store)
{
    AddShipUnlocked(shipIndex);
    CurrTextureIndex = shipIndex;
    store.UpdatePlayerValue(PlayerDB::ITEMS_UNLOCKED, ItemsUnlocked);
    store.UpdatePlayerValue(PlayerDB::CURR_TEXTURE_INDEX, CurrTextureIndex);
    // Gold does not change here; this is the write that PayRandomShip left open.
    store.UpdatePlayerValue(PlayerDB::GOLD, Gold);
}

void Player::SelectShip(int shipIndex, PlayerStore& store)
{
    CurrTextureIndex = shipIndex;
    store.UpdatePlayerValue(PlayerDB::CURR_TEXTURE_INDEX, CurrTextureIndex);
}

bool Player::Repair(int numTries, PlayerStore& store)
{
    const int price = RepairCostHelper::GetPrice(numTries);
    if (Life < price)
        return false;
    AddValue(PlayerValueEnum::LIFE, -price);
    store.UpdatePlayerValue(PlayerDB::LIFE, Life);
    return true;
}

void Player::SetLevel(int level, PlayerStore& store)
{
    CurrLevel = level;
    store.UpdatePlayerValue(PlayerDB::CURR_LEVEL, CurrLevel);
}

} // namespace game
