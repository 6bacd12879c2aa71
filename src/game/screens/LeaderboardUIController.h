// The game's own view of the leaderboard of won levels, over the home screen: the best
// places (rank, pilot, levels won), the player's own row highlighted (shown in the last
// row when it is below the places listed), the player's rank, and one line when the
// board shown is the last one seen because the service is offline or refused. A tap
// closes it; closed, the view is inactive.
#pragma once

#include "game/online/LifetimeToken.h"
#include "game/screens/DefaultDisplayer.h"

#include "platform/BoardReader.h"

#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace engine
{
class UiImage;
class UiText;
} // namespace engine

namespace game
{

class Leaderboard;

class LeaderboardUIController : public DefaultDisplayer
{
public:
    // One line of the view.
    struct Row
    {
        engine::GameObject* Object = nullptr; // hidden while the line is empty
        engine::UiImage* Line = nullptr;      // the row's art: RowArt, or OwnRowArt for the player's
        engine::UiText* TxtRank = nullptr;
        engine::UiText* TxtName = nullptr;
        engine::UiText* TxtScore = nullptr;
    };

    std::vector<Row> Rows;                // set on the template, best first
    std::string RowArt;                   // a place's row
    std::string OwnRowArt;                // the player's own row
    glm::vec4 NameColour{1.0f};           // a pilot's name
    glm::vec4 OwnNameColour{1.0f};        // the player's own name
    engine::UiText* TxtEmpty = nullptr;   // shown while there is no line
    engine::UiText* TxtOwnRank = nullptr; // the player's rank, or how to get one
    engine::UiText* TxtStatus = nullptr;  // offline or refused: shown only then

    // Shows the view with the board last shown and fills it with the board once it arrives.
    void Open(Leaderboard& leaderboard);
    // The end of the exit: the view closes (inactive) until it is opened again.
    void IsHidden() override;

    // The page on show.
    const platform::BoardPage& Page() const { return m_page; }

private:
    void _fill(const platform::BoardPage& page);
    void _fillRow(const Row& row, const platform::BoardPlace& place);

    platform::BoardPage m_page;
    bool m_hasPage = false;   // a page has arrived since the start
    LifetimeToken m_lifetime; // pages arriving after the view has gone are dropped
};

} // namespace game
