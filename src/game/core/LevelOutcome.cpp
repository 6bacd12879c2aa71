/*
 * Formats one level's counters as a line, choosing the ending from Ended, Won and Cause.
 */
#include "game/core/LevelOutcome.h"

#include <cstdio>

namespace game
{

std::string LevelOutcome::ToLine() const
{
    const char* outcome = !Ended ? "not ended" : Won ? "won" : "lost";
    std::string cause;
    // A win after a retry may still hold the earlier loss's Cause, so Won is tested too.
    if (Ended && !Won && Cause != DeathCause::NONE)
        cause = std::string(", killed by ") + DeathCauseExtension::ToText(Cause);
    char line[200];
    std::snprintf(line, sizeof(line), "level %d: goal %d, picked up %d, saved %d, %s%s, %.2f s", Level, Goal,
                  BoxesPickedUp, BoxesSaved, outcome, cause.c_str(), GameTime);
    return line;
}

} // namespace game
