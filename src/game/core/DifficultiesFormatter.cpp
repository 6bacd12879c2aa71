/*
 * Parses the record's comma-separated texts into one DifficultyData per difficulty. A table binds
 * each text to the range it fills and to its upper bound. FormatDifficulties splits every bound
 * text, checks the entry counts, then converts entry by entry through GetValue, clamping as it
 * goes. Malformed input stops the parse, while values out of bounds or inverted ranges only lead
 * to warnings gathered for the end.
 */
#include "game/core/DifficultiesFormatter.h"

#include "engine/core/Log.h"

#include <cctype>
#include <charconv>
#include <string>

namespace game
{
namespace
{

constexpr const char* M_LOG = "[DifficultiesFormatter.FormatDifficulties] ";

// One row of the table: pointers to members let the same loop read any text and write any range.
struct MemberBinding
{
    const char* Name;
    const std::string DifficultiesDB::*Text;
    MinMaxPair DifficultyData::*Pair;
    std::int32_t Highest; // bound of both ends of a range; the lowest is 0 (n/a)
};

// The record's members in the order they are read, each with the parameter it fills.
// The record comes from the cloud, so every value is bounded: a level with millions of
// missiles or a field millions of times its size would never start. The bounds leave
// wide headroom over the shipped records (at most 18 boxes, a map of 150 %, 6 missiles
// of one level, 5 pirates, 25 s respawns, 120 % speeds).
constexpr MemberBinding M_BINDINGS[] = {
    {"Boxes", &DifficultiesDB::Boxes, &DifficultyData::NumBoxToCollect, 100},
    {"Missile_1", &DifficultiesDB::Missile_1, &DifficultyData::MissileLevel1, 50},
    {"Missile_2", &DifficultiesDB::Missile_2, &DifficultyData::MissileLevel2, 50},
    {"Missile_3", &DifficultiesDB::Missile_3, &DifficultyData::MissileLevel3, 50},
    {"Pirate", &DifficultiesDB::Pirate, &DifficultyData::NbPiratesShips, 20},
    {"Map", &DifficultiesDB::Map, &DifficultyData::MapSize, 300},
    {"Respawn_Pirate", &DifficultiesDB::Respawn_Pirate, &DifficultyData::RespawnPirate, 600000},
    {"Respawn_Missile_1", &DifficultiesDB::Respawn_Missile_1, &DifficultyData::RespawnMissiles1, 600000},
    {"Respawn_Missile_2", &DifficultiesDB::Respawn_Missile_2, &DifficultyData::RespawnMissiles2, 600000},
    {"Respawn_Missile_3", &DifficultiesDB::Respawn_Missile_3, &DifficultyData::RespawnMissiles3, 600000},
    {"Speed_Missile", &DifficultiesDB::Speed_Missile, &DifficultyData::SpeedMissiles, 300},
    {"Speed_Pirate", &DifficultiesDB::Speed_Pirate, &DifficultyData::SpeedPirateShips, 300},
    {"Speed_Player", &DifficultiesDB::Speed_Player, &DifficultyData::SpeedPlayer, 300},
    {"Respawn_Boosters", &DifficultiesDB::Respawn_Boosters, &DifficultyData::RespawnBooster, 600000},
};

// Keeps empty parts: "3,5" gives "3" and "5", and "3," gives "3" and "". Only an empty text gives
// no part at all. The views point into the caller's text, which must outlive them.
std::vector<std::string_view> _split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    if (text.empty())
        return parts;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t end = text.find(separator, start);
        parts.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

std::optional<std::int32_t> _parseInt(std::string_view text)
{
    // The cast to unsigned char is required: isspace is undefined for negative char values.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12x" is refused because end falls
    // short of the text's end. A number too large for 32 bits is refused through error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<MinMaxPair> DifficultiesFormatter::GetValue(std::string_view entry)
{
    if (entry.find("n/a") != std::string_view::npos)
        return MinMaxPair(0, 0);
    // A hyphen is always a separator here, so "-5" splits into "" and "5" and is refused: no
    // negative number can be written. Having found one also guarantees that parts[0] and parts[1]
    // exist.
    if (entry.find('-') != std::string_view::npos)
    {
        const std::vector<std::string_view> parts = _split(entry, '-');
        const std::optional<std::int32_t> min = _parseInt(parts[0]);
        const std::optional<std::int32_t> max = _parseInt(parts[1]);
        if (!min || !max)
            return std::nullopt;
        return MinMaxPair(*min, *max);
    }
    const std::optional<std::int32_t> value = _parseInt(entry);
    if (!value)
        return std::nullopt;
    return MinMaxPair(*value, *value);
}

bool DifficultiesFormatter::FormatDifficulties(const DifficultiesDB& record,
                                               std::vector<DifficultyData>& datas)
{
    constexpr std::size_t memberCount = std::size(M_BINDINGS);
    std::vector<std::string_view> entries[memberCount];
    // These views point into the record's own strings, which stay alive for the whole call.
    for (std::size_t m = 0; m < memberCount; ++m)
        entries[m] = _split(record.*M_BINDINGS[m].Text, ',');

    // 'Boxes' must stay the first row of M_BINDINGS, since entry 0 decides how many difficulties
    // there are.
    const std::size_t count = entries[0].size();
    if (count == 0)
    {
        engine::Log::Error(std::string(M_LOG) + "'Boxes' is empty: the record holds no difficulty");
        return false;
    }
    // This check is what makes entries[m][k] a valid index in the loop below.
    for (std::size_t m = 1; m < memberCount; ++m)
        if (entries[m].size() < count)
        {
            engine::Log::Error(std::string(M_LOG) + "'" + M_BINDINGS[m].Name + "' has " +
                               std::to_string(entries[m].size()) + " entries, 'Boxes' has " +
                               std::to_string(count));
            return false;
        }

    // Built aside, so that a failure half-way leaves the previous list in place.
    std::vector<DifficultyData> built(count);
    std::string inverted;
    std::string clamped[memberCount]; // per member: the difficulties whose values were out of bounds
    for (std::size_t k = 0; k < count; ++k)
        for (std::size_t m = 0; m < memberCount; ++m)
        {
            std::optional<MinMaxPair> pair = GetValue(entries[m][k]);
            if (!pair)
            {
                engine::Log::Error(std::string(M_LOG) + "'" + M_BINDINGS[m].Name + "' entry for difficulty " +
                                   std::to_string(k + 1) + " is '" + std::string(entries[m][k]) +
                                   "': not a number, a range or n/a");
                return false;
            }
            // Both ends are clamped separately: with a bound of 100, "80-150" becomes 80-100, and
            // the warning quotes the entry as it was written.
            const MinMaxPair bounds(0, M_BINDINGS[m].Highest);
            if (const MinMaxPair kept(bounds.Clamp(pair->Min), bounds.Clamp(pair->Max)); kept != *pair)
            {
                clamped[m] += (clamped[m].empty() ? "" : ", ") + std::to_string(k + 1) + " ('" +
                              std::string(entries[m][k]) + "')";
                pair = kept;
            }
            // Compared after clamping: for 'Map', bounded at 300, "400-350" has become 300-300 and
            // is not reported as inverted.
            if (pair->Max < pair->Min)
                inverted += (inverted.empty() ? "" : ", ") + std::string(M_BINDINGS[m].Name) +
                            " of difficulty " + std::to_string(k + 1);
            built[k].*M_BINDINGS[m].Pair = *pair;
        }
    // Reached only when every entry could be read, so a refused record logs its error without
    // these warnings.
    for (std::size_t m = 0; m < memberCount; ++m)
        if (!clamped[m].empty())
            engine::Log::Warning(std::string(M_LOG) + "'" + M_BINDINGS[m].Name + "' outside 0-" +
                                 std::to_string(M_BINDINGS[m].Highest) + ", clamped into it for difficulty " +
                                 clamped[m]);
    if (!inverted.empty())
        engine::Log::Warning(std::string(M_LOG) + "Ranges with max below min draw their min: " + inverted);

    datas = std::move(built);
    engine::Log::Info(std::string(M_LOG) + std::to_string(count) + " difficulties read");
    return true;
}

} // namespace game
