/*
 * Shows and steps the difficulty for a test account. Awake goes from the player's level to its
 * difficulty through the shared table, and so needs the player in the session by then.
 * ChangeDifficulty goes the other way, from the next difficulty to a level, stores that level in
 * the player and raises the signal.
 */
#include "game/screens/DifficultyHelperDisplayer.h"

#include "game/profile/Player.h"
#include "game/services/GameServices.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiText.h"

#include <string>

namespace game
{

void DifficultyHelperDisplayer::Awake()
{
    const Player& player = Session().Single<Player>();
    if (!player.IsTest)
    {
        Object().SetActive(false);
        return;
    }
    // An index from 0; a negative one takes the table's last entry too.
    const int level = player.CurrLevel;
    const auto& table = GameServices::DIFFICULTY_PER_LEVELS;
    // Past the table's end the last difficulty goes on.
    m_currentDifficulty = level >= 0 && level < static_cast<int>(table.size())
                              ? table[static_cast<std::size_t>(level)]
                              : table.back();
    _show();
}

void DifficultyHelperDisplayer::ChangeDifficulty()
{
    Player& player = Session().Single<Player>();
    if (!player.IsTest)
        return;
    m_currentDifficulty = m_currentDifficulty + 1 > M_MAX_DIFFICULTY ? 1 : m_currentDifficulty + 1;
    _show();
    // In memory only: a ranked level is never raised by a shortcut.
    Session().Single<Player>().CurrLevel = _getLevel();
    // Raised after CurrLevel is set, because the home screen's handler reads the level from the
    // player.
    SignalOnLevelChanged.Raise();
}

int DifficultyHelperDisplayer::_getLevel() const
{
    const auto& table = GameServices::DIFFICULTY_PER_LEVELS;
    // Where several levels share a difficulty the lowest index wins, so stepping once round can
    // end on an earlier level than it began.
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i] == m_currentDifficulty)
            return static_cast<int>(i);
    return 0;
}

void DifficultyHelperDisplayer::_show()
{
    if (TxtCurrentDifficulty)
        TxtCurrentDifficulty->Text = std::to_string(m_currentDifficulty);
}

} // namespace game
