#include "game/core/LevelOutcome.h"

#include <cstdio>

namespace game
{

std::string LevelOutcome::ToLine() const
{
    const char* outcome = !Ended ? "not ended" : Won ? "won" : "lost";
    char line[160];
    std::snprintf(line, sizeof(line), "level %d: goal %d, picked up %d, saved %d, %s, %.2f s", Level, Goal,
                  BoxesPickedUp, BoxesSaved, outcome, GameTime);
    return line;
}

} // namespace game
