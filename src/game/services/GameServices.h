// The long-lived services object beside the game controller: the one translation
// manager, the ship skins and the downloaded difficulty list that every level start
// reads its record from.
#pragma once

#include "game/session/SessionComponent.h"

#include "game/core/DifficultiesDB.h"
#include "game/core/DifficultyData.h"
#include "game/core/DifficultyTable.h"
#include "game/text/LocaliseManager.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game
{

class GameServices : public SessionComponent
{
public:
    // The run's services object (the session's); null before it is made and after it goes.
    static GameServices* Instance();
    // Which difficulty each level index plays (read by the difficulty shortcut).
    static inline const std::array<std::int32_t, DifficultyTable::LEVEL_COUNT>& DIFFICULTY_PER_LEVELS =
        DifficultyTable::DIFFICULTY_PER_LEVELS;
    // The resource the development start and tests read the difficulties from.
    static constexpr const char* DEFAULT_DIFFICULTIES = "difficulty/Difficulties";

    // Made at start (the first frame); null before.
    std::unique_ptr<game::LocaliseManager> LocaliseManager;
    std::vector<std::string> AllShipSprites; // skin art, indexed by Player::CurrTextureIndex; scene setting
    std::vector<DifficultyData> DifficultyDatas; // record k holds difficulty k + 1

    // A copy of the record that level index `level` plays; none, with one error line
    // naming the missing record, when the list does not hold it.
    std::optional<DifficultyData> GetDifficulytData(int level) const;
    // Replaces DifficultyDatas with the record's difficulties; false (logged, the list
    // unchanged) when the record is unusable.
    bool FormatDifficulties(const DifficultiesDB& record);
    // Loads the difficulties shipped with the game, for a start without the cloud
    // database; false (logged, the list unchanged) when the resource is missing or bad.
    bool LoadDefaultDifficulties();

    // The current language's text for key in the run of session; empty when it has no
    // services object yet or the key has no text.
    static std::string Localise(const GameSession& session, std::string_view key);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

} // namespace game
