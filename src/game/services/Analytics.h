// The game's door to the analytics service: one progression event when a level starts,
// is won or is lost. A scene service: the app adds it over the platform's backend; with
// none in the scene the game sends nothing.
#pragma once

#include "platform/Analytics.h"

#include <string_view>

namespace game
{

class Analytics
{
public:
    explicit Analytics(platform::Analytics& service) : m_service(service) {}

    // Connects the backend; the login screen calls it once, before any sign-in.
    void Initialise();
    // Forwards one progression event with its first progression text: the level index as
    // decimal text (the game leaves the other progression texts empty and the score 0).
    void TrackProgession(platform::ProgressionStatus progressionStatus, std::string_view progression01);

private:
    platform::Analytics& m_service;
};

} // namespace game
