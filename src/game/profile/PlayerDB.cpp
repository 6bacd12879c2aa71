/*
 * Turns the stored JSON text into a player record and back. Reading has two stages: the record
 * reader fills the members, then the values are repaired in place, negative numbers to 0 and the
 * unlocked list to its good pieces.
 */
#include "game/profile/PlayerDB.h"

#include "game/profile/UnlockedShipList.h"

#include "engine/core/Log.h"

namespace game
{

std::optional<PlayerDB> PlayerDB::FromJson(std::string_view text, std::string_view context)
{
    PlayerDB record;
    if (!engine::ReadRecord(text, record, context))
        return std::nullopt;

    const std::string where = "[PlayerDB.FromJson] " + std::string(context) + ": member '";
    // The pairs hold pointers into record, so the repair below changes the record itself and not a
    // copy.
    for (const auto& [name, value] :
         {std::pair{CURR_LEVEL, &record.CurrLevel}, std::pair{CURR_TEXTURE_INDEX, &record.CurrTextureIndex},
          std::pair{LIFE, &record.Life}, std::pair{GOLD, &record.Gold}})
        if (*value < 0)
        {
            engine::Log::Warning(where + name + "' is " + std::to_string(*value) +
                                 ", below 0; it keeps its default");
            *value = 0;
        }

    std::string badPieces;
    // Parse runs here for its list of bad pieces; the indices it returns are dropped.
    UnlockedShipList::Parse(record.ItemsUnlocked, &badPieces);
    if (!badPieces.empty())
    {
        // A damaged list can be of any size: the line quotes its start only.
        constexpr std::size_t M_MAX_QUOTED = 80;
        // The right side is built before the assignment, so the count given is the full length,
        // not 80.
        if (badPieces.size() > M_MAX_QUOTED)
            badPieces = badPieces.substr(0, M_MAX_QUOTED) + "... (" + std::to_string(badPieces.size()) +
                        " characters)";
        engine::Log::Warning(where + ITEMS_UNLOCKED +
                             "' holds pieces that are not ship indices: " + badPieces + "; they are dropped");
        record.ItemsUnlocked = UnlockedShipList::Clean(record.ItemsUnlocked);
    }
    return record;
}

std::string PlayerDB::ToJson() const
{
    return engine::WriteRecord(*this, engine::JsonLayout::COMPACT);
}

} // namespace game
