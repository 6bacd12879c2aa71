/*
 * Shows the view at once and fills its fixed rows when the scores arrive. Open and the later
 * answer both go through _fill, which sets every row anew.
 */
#include "game/screens/LeaderboardUIController.h"

#include "game/services/Leaderboard.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiText.h"

#include <string>

namespace game
{

void LeaderboardUIController::Open(Leaderboard& leaderboard)
{
    // Opening during the exit: the exit's end will not come, so it is over now.
    m_isHidden = false;
    // Clears the lines of an earlier opening, so the empty text stands in until the answer comes.
    _fill({});
    Show();
    leaderboard.LoadScores(
        static_cast<int>(Rows.size()),
        [this, alive = m_lifetime.Watch()](const std::vector<platform::LeaderboardEntry>& entries) {
            if (!alive.expired())
                _fill(entries);
        });
}

void LeaderboardUIController::_fill(const std::vector<platform::LeaderboardEntry>& entries)
{
    for (std::size_t i = 0; i < Rows.size(); ++i)
    {
        const Row& row = Rows[i];
        // With 10 rows and 3 entries, rows 0 to 2 get ranks 1 to 3 and the rest are switched off.
        const bool filled = i < entries.size();
        row.Object->SetActive(filled);
        if (!filled)
            continue;
        row.TxtRank->Text = std::to_string(i + 1);
        row.TxtName->Text = entries[i].PlayerName;
        row.TxtScore->Text = std::to_string(entries[i].Score);
    }
    if (TxtEmpty)
        TxtEmpty->Object().SetActive(entries.empty());
}

void LeaderboardUIController::IsHidden()
{
    DefaultDisplayer::IsHidden();
    Object().SetActive(false);
}

} // namespace game
