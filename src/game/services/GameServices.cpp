/*
 * Registers itself in its session on waking, which is how Instance and Localise find it.
 * Difficulty lookups read DifficultyDatas, so a record must have gone through FormatDifficulties
 * first. Texts come from LocaliseManager and are empty until there is one.
 */
#include "game/services/GameServices.h"

#include "game/core/DifficultiesFormatter.h"
#include "game/session/GameSession.h"

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"

namespace game
{

GameServices* GameServices::Instance()
{
    // With no live session Current stops the program, so null here means a session without a
    // services object.
    return GameSession::Current().Services;
}

void GameServices::Awake()
{
    Session().Services = this;
}

void GameServices::Start()
{
    if (!LocaliseManager) // one given before the first frame is kept
        LocaliseManager = std::make_unique<game::LocaliseManager>(Session());
}

void GameServices::OnDestroy()
{
    // Another instance may have registered since; its pointer must stay.
    if (GameSession& session = Session(); session.Services == this)
        session.Services = nullptr;
}

std::optional<DifficultyData> GameServices::GetDifficulytData(int level) const
{
    return DifficultyTable::GetDifficulytData(level, DifficultyDatas);
}

bool GameServices::FormatDifficulties(const DifficultiesDB& record)
{
    return DifficultiesFormatter::FormatDifficulties(record, DifficultyDatas);
}

bool GameServices::LoadDefaultDifficulties()
{
    std::string text;
    if (!engine::Resources().LoadText(DEFAULT_DIFFICULTIES, text))
    {
        engine::Log::Error(std::string("[GameServices.LoadDefaultDifficulties] No resource ") +
                           DEFAULT_DIFFICULTIES);
        return false;
    }
    const std::optional<DifficultiesDB> record = DifficultiesDB::FromJson(text);
    // A text that yields no record stops here, before the list is touched.
    return record && FormatDifficulties(*record);
}

std::string GameServices::Localise(const GameSession& session, std::string_view key)
{
    if (!session.Services || !session.Services->LocaliseManager)
        return {};
    return session.Services->LocaliseManager->Get(key);
}

} // namespace game
