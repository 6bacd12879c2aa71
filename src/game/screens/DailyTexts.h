// How the daily field's figures read on screen: a run's time in the player's number
// format ("42.15 s", "42,15 s") put into a text at its "%time%", and the time left to the
// next field as hours, minutes and seconds ("05:12:09").
#pragma once

#include <cstdint>
#include <string>

namespace game
{

class GameSession;

class DailyTexts
{
public:
    // The text of key with its "%time%" replaced by seconds, to the hundredth.
    static std::string WithTime(GameSession& session, const char* key, double seconds);
    // The text of key with its "%timeLeft%" replaced by seconds as HH:MM:SS.
    static std::string WithTimeLeft(GameSession& session, const char* key, std::int64_t seconds);
};

} // namespace game
