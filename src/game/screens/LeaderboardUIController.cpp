/*
 * Shows a page of ranked places in a fixed set of rows, first from the page already held and again
 * when a fresh one arrives. Open starts both passes, and each goes through _fill, which chooses
 * the places and the status texts and hands every place to _fillRow. m_page carries the last
 * answer from one opening to the next, while m_hasPage keeps the rank and status lines hidden
 * until an answer has come.
 */
#include "game/screens/LeaderboardUIController.h"

#include "game/services/GameServices.h"
#include "game/services/Leaderboard.h"
#include "game/text/LocaliseConstants.h"
#include "game/text/StringFormatUtil.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

#include <algorithm>

namespace game
{
namespace
{
void _show(engine::UiText* text, bool shown)
{
    if (text)
        text->Object().SetActive(shown);
}
} // namespace

void LeaderboardUIController::Open(Leaderboard& leaderboard)
{
    // Opening during the exit: the exit's end will not come, so it is over now.
    m_isHidden = false;
    _fill(m_page);
    Show();
    // The answer may come after the view is destroyed, so the token is tested before anything is
    // reached through the captured this.
    leaderboard.ReadBoard(static_cast<int>(Rows.size()),
                          [this, alive = m_lifetime.Watch()](const platform::BoardPage& page) {
                              if (alive.expired())
                                  return;
                              // Set before _fill, which reads it to decide whether the rank and
                              // status lines may show.
                              m_hasPage = true;
                              m_page = page;
                              _fill(m_page);
                          });
}

void LeaderboardUIController::_fill(const platform::BoardPage& page)
{
    // The player's own row is always in view: below the places listed, it takes the last row.
    std::vector<const platform::BoardPlace*> shown;
    for (const platform::BoardPlace& place : page.Top)
        if (shown.size() < Rows.size())
            shown.push_back(&place);
    // Only places that received a row count: with 5 rows and the player 7th in Top, this is false
    // and page.Own is used below.
    const bool ownListed =
        std::any_of(shown.begin(), shown.end(), [](const platform::BoardPlace* place) { return place->Own; });
    if (page.Own && !ownListed && !Rows.empty())
    {
        // With 5 full rows and the player at rank 42, the rows show the first four places and then
        // 42. With a row to spare, the player is added beneath the others.
        if (shown.size() == Rows.size())
            shown.back() = &*page.Own;
        else
            shown.push_back(&*page.Own);
    }
    // Goes through all rows, not just the filled ones, so lines left from a longer page are
    // hidden.
    for (std::size_t i = 0; i < Rows.size(); ++i)
    {
        Rows[i].Object->SetActive(i < shown.size());
        if (i < shown.size())
            _fillRow(Rows[i], *shown[i]);
    }
    _show(TxtEmpty, shown.empty());

    GameSession& session = Session();
    if (TxtOwnRank)
    {
        std::string line = GameServices::Localise(session, page.Own ? LocaliseConstants::LEADERBOARD_YOUR_RANK
                                                                    : LocaliseConstants::LEADERBOARD_NO_RANK);
        // A translation without the rank tag is shown as it stands.
        if (page.Own)
            if (const std::size_t at = line.find(LocaliseConstants::TAG_RANK); at != std::string::npos)
                line.replace(at, std::string_view(LocaliseConstants::TAG_RANK).size(),
                             StringFormatUtil::FormatLong(session, page.Own->Rank, 0));
        TxtOwnRank->Text = std::move(line);
        _show(TxtOwnRank, m_hasPage);
    }
    if (TxtStatus)
    {
        // Without m_hasPage the initial page could be announced as an old board. Any source other
        // than SERVICE and OFFLINE gets the refused text.
        const bool lastSeen = m_hasPage && page.Source != platform::BoardSource::SERVICE;
        if (lastSeen)
            TxtStatus->Text = GameServices::Localise(session, page.Source == platform::BoardSource::OFFLINE
                                                                  ? LocaliseConstants::LEADERBOARD_OFFLINE
                                                                  : LocaliseConstants::LEADERBOARD_REFUSED);
        _show(TxtStatus, lastSeen);
    }
}

void LeaderboardUIController::_fillRow(const Row& row, const platform::BoardPlace& place)
{
    GameSession& session = Session();
    // Art and colour are written for both kinds of place, since a row that held the player may
    // hold someone else on the next page.
    if (row.Line)
        row.Line->ArtPath = place.Own ? OwnRowArt : RowArt;
    row.TxtRank->Text = StringFormatUtil::FormatLong(session, place.Rank, 0);
    row.TxtName->Text = !place.DisplayName.empty() ? place.DisplayName
                        : place.Own
                            ? GameServices::Localise(session, LocaliseConstants::LEADERBOARD_YOU)
                            : GameServices::Localise(session, LocaliseConstants::LEADERBOARD_ANONYMOUS);
    row.TxtName->Color = place.Own ? OwnNameColour : NameColour;
    row.TxtScore->Text = StringFormatUtil::FormatLong(session, place.LevelsWon, 0);
}

void LeaderboardUIController::IsHidden()
{
    DefaultDisplayer::IsHidden();
    Object().SetActive(false);
}

} // namespace game
