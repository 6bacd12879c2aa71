/*
 * Maps each message type to a fixed list of localisation keys and draws one of them at random.
 * Keys returns a view of the list and ToLocalConstant picks an index in it. Several lists share
 * keys, so one line can answer different events.
 */
#include "game/messages/InGameMessageTypeExtension.h"

#include "game/text/LocaliseConstants.h"

#include "engine/core/Random.h"

namespace game
{
namespace
{

using L = LocaliseConstants;

// Each entry has an equal share of the draw, here 1 in 4, so adding a key makes the others rarer.
constexpr const char* LOCA_DROP[] = {L::MSG_E1, L::MSG_E3, L::MSG_B4, L::MSG_B5};
constexpr const char* LOCA_MISSILE_EXPLODE[] = {L::MSG_E1, L::MSG_E2, L::MSG_E3, L::MSG_B1};
constexpr const char* LOCA_PLAYER_EXPLODE[] = {L::MSG_E4, L::MSG_B2, L::MSG_B7};
constexpr const char* LOCA_PIRATE_ARRIVE[] = {L::MSG_E5, L::MSG_B6, L::MSG_P1, L::MSG_P3, L::MSG_P4};
constexpr const char* LOCA_PIRATE_KILL_PLAYER[] = {L::MSG_E4, L::MSG_B2, L::MSG_B7,
                                                   L::MSG_P1, L::MSG_P2, L::MSG_P3};
constexpr const char* LOCA_PLAYER_STOLE_FROM_PIRATE[] = {L::MSG_E1, L::MSG_E3, L::MSG_B1, L::MSG_P5, L::MSG_P6};
constexpr const char* LOCA_PLAYER_GET_ITEM[] = {L::MSG_E1, L::MSG_E3, L::MSG_B1};
constexpr const char* LOCA_SPEED_UP[] = {L::MSG_E6, L::MSG_E7, L::MSG_B8};
constexpr const char* LOCA_SHIELD[] = {L::MSG_E8, L::MSG_E9, L::MSG_B9};
constexpr const char* LOCA_IEM[] = {L::MSG_E10, L::MSG_B10};
constexpr const char* LOCA_PIRATE_STOLE[] = {L::MSG_E4, L::MSG_E5, L::MSG_P1, L::MSG_P3, L::MSG_P4};
// The fallback list must not be empty, because ToLocalConstant indexes whatever list it gets.
constexpr const char* LOCA_NONE[] = {"none"};

} // namespace

// The span points at constants with static storage, so it stays valid after the call.
std::span<const char* const> InGameMessageTypeExtension::Keys(InGameMessageType type)
{
    switch (type)
    {
    case InGameMessageType::DROP: return LOCA_DROP;
    case InGameMessageType::MISSILE_EXPLODE: return LOCA_MISSILE_EXPLODE;
    case InGameMessageType::PLAYER_EXPLODE: return LOCA_PLAYER_EXPLODE;
    case InGameMessageType::PIRATE_ARRIVE: return LOCA_PIRATE_ARRIVE;
    case InGameMessageType::PIRATE_KILL_PLAYER: return LOCA_PIRATE_KILL_PLAYER;
    case InGameMessageType::PLAYER_STOLE_FROM_PIRATE: return LOCA_PLAYER_STOLE_FROM_PIRATE;
    case InGameMessageType::PLAYER_GET_ITEM: return LOCA_PLAYER_GET_ITEM;
    case InGameMessageType::SPEED_UP: return LOCA_SPEED_UP;
    case InGameMessageType::SHIELD: return LOCA_SHIELD;
    case InGameMessageType::IEM: return LOCA_IEM;
    case InGameMessageType::PIRATE_STOLE: return LOCA_PIRATE_STOLE;
    // NONE and values outside the enumeration both leave the switch here and get the fallback
    // list.
    case InGameMessageType::NONE: break;
    }
    return LOCA_NONE;
}

const char* InGameMessageTypeExtension::ToLocalConstant(InGameMessageType type)
{
    const std::span<const char* const> keys = Keys(type);
    // DROP has four keys, giving Range(0, 4); the indexing relies on the upper bound being
    // excluded, as keys[4] would lie past the end.
    return keys[static_cast<std::size_t>(engine::LookRandom::Range(0, static_cast<int>(keys.size())))];
}

} // namespace game
