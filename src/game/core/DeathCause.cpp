/*
 * Turns a death cause into a noun phrase; a value outside the enumerators also falls through to
 * the final return.
 */
#include "game/core/DeathCause.h"

namespace game
{

const char* DeathCauseExtension::ToText(DeathCause cause)
{
    switch (cause)
    {
    case DeathCause::MISSILE:
        return "a missile";
    case DeathCause::PIRATE:
        return "a pirate";
    case DeathCause::BLACK_HOLE:
        return "a black hole";
    case DeathCause::PLANET:
        return "a planet";
    case DeathCause::NONE:
        break;
    }
    return "nothing known";
}

} // namespace game
