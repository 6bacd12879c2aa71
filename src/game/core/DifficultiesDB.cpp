/*
 * Reads the difficulty record from JSON in two stages: the text as a whole is checked first, then
 * each known member is copied as raw text. The result is built in a local record, so a caller gets
 * a complete reading or none. The numbers inside the texts are not examined here.
 */
#include "game/core/DifficultiesDB.h"

#include "engine/core/Log.h"
#include "engine/records/JsonNesting.h"

#include <nlohmann/json.hpp>

namespace game
{

std::optional<DifficultiesDB> DifficultiesDB::FromJson(std::string_view text)
{
    static constexpr const char* M_LOG = "[DifficultiesDB.FromJson] ";
    // Tested on the raw text, so that a document nested too deeply never reaches the parser.
    if (engine::JsonNesting::TooDeep(text))
    {
        engine::Log::Error(std::string(M_LOG) + "The difficulty record " +
                           engine::JsonNesting::TooDeepReason());
        return std::nullopt;
    }
    // The last argument turns exceptions off: bad syntax yields a discarded value, caught just
    // below.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded())
    {
        engine::Log::Error(std::string(M_LOG) + "The difficulty record is not valid JSON");
        return std::nullopt;
    }
    if (json.is_null())
    {
        engine::Log::Error(std::string(M_LOG) + "The difficulty record is empty");
        return std::nullopt;
    }
    if (!json.is_object())
    {
        engine::Log::Error(std::string(M_LOG) + "The difficulty record is not an object but " +
                           json.type_name());
        return std::nullopt;
    }

    DifficultiesDB record;
    // Pairs each JSON name with a pointer to the member it fills, so one loop serves them all. A
    // new member needs a row here or it stays empty.
    const std::pair<const char*, std::string DifficultiesDB::*> members[] = {
        {"Boxes", &DifficultiesDB::Boxes},
        {"Map", &DifficultiesDB::Map},
        {"Missile_1", &DifficultiesDB::Missile_1},
        {"Missile_2", &DifficultiesDB::Missile_2},
        {"Missile_3", &DifficultiesDB::Missile_3},
        {"Pirate", &DifficultiesDB::Pirate},
        {"Respawn_Missile_1", &DifficultiesDB::Respawn_Missile_1},
        {"Respawn_Missile_2", &DifficultiesDB::Respawn_Missile_2},
        {"Respawn_Missile_3", &DifficultiesDB::Respawn_Missile_3},
        {"Respawn_Pirate", &DifficultiesDB::Respawn_Pirate},
        {"Respawn_Boosters", &DifficultiesDB::Respawn_Boosters},
        {"Speed_Missile", &DifficultiesDB::Speed_Missile},
        {"Speed_Pirate", &DifficultiesDB::Speed_Pirate},
        {"Speed_Player", &DifficultiesDB::Speed_Player},
        {"Value", &DifficultiesDB::Value},
    };
    for (const auto& [name, field] : members)
    {
        const auto it = json.find(name);
        if (it == json.end())
            continue;
        // One member of the wrong type drops the whole record, including the members already
        // copied.
        if (!it->is_string())
        {
            engine::Log::Error(std::string(M_LOG) + "Member '" + name + "' is " + it->type_name() +
                               ", not a text");
            return std::nullopt;
        }
        record.*field = it->get<std::string>();
    }
    return record;
}

} // namespace game
