// The game's own view of the leaderboard, for a game service that has none (the
// desktop's local service): the best lines of won levels, rank, player and level, over
// the home screen; a tap closes it. Closed, the view is inactive.
#pragma once

#include "game/online/LifetimeToken.h"
#include "game/screens/DefaultDisplayer.h"

#include <vector>

namespace engine
{
class UiText;
}

namespace platform
{
struct LeaderboardEntry;
}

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
        engine::UiText* TxtRank = nullptr;
        engine::UiText* TxtName = nullptr;
        engine::UiText* TxtScore = nullptr;
    };

    std::vector<Row> Rows;              // set on the template, best first
    engine::UiText* TxtEmpty = nullptr; // shown while there is no line

    // Shows the view and fills it with the leaderboard's best lines once they arrive.
    void Open(Leaderboard& leaderboard);
    // The end of the exit: the view closes (inactive) until it is opened again.
    void IsHidden() override;

private:
    void _fill(const std::vector<platform::LeaderboardEntry>& entries);

    LifetimeToken m_lifetime; // lines arriving after the view has gone are dropped
};

} // namespace game
