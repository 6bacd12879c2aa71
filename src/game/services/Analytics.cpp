/*
 * Passes both calls straight on to the platform's analytics backend, which it holds by reference.
 */
#include "game/services/Analytics.h"

namespace game
{

void Analytics::Initialise()
{
    m_service.Initialise();
}

void Analytics::TrackProgession(platform::ProgressionStatus progressionStatus, std::string_view progression01)
{
    m_service.ProgressionEvent(progressionStatus, progression01);
}

} // namespace game
