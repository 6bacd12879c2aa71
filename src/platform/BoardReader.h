// The leaderboard of levels won, as the game's own view shows it: the best places, the
// player's own place, and whether the page is the service's answer or the last one seen
// (kept for when the service cannot be reached or refuses). Pages arrive on the main
// thread through the completion queue, each request answered exactly once.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform
{

// One place on the board.
struct BoardPlace
{
    std::int64_t Rank = 0;   // 1 for the most levels won; players level with each other share it
    std::string DisplayName; // empty for a player with no game-service name
    std::int64_t LevelsWon = 0;
    bool Own = false; // the signed-in player's place

    bool operator==(const BoardPlace&) const = default;
};

enum class BoardSource
{
    SERVICE, // the service's answer now
    OFFLINE, // the service cannot be reached: the page last seen (empty when none was)
    REFUSED, // the service answered with a refusal: the page last seen
};

struct BoardPage
{
    BoardSource Source = BoardSource::SERVICE;
    std::vector<BoardPlace> Top;   // best first
    std::optional<BoardPlace> Own; // none before the player's first counted win
};

class BoardReader
{
public:
    using PageCallback = std::function<void(const BoardPage& page)>;

    virtual ~BoardReader() = default;

    // Reads the leaderboard's best places (at most maxPlaces) and the player's own.
    virtual void ReadBoard(const std::string& leaderboardId, int maxPlaces, PageCallback callback) = 0;
    // True when every signed-in player has a place on this board (the hosted store's),
    // false when only game-service players do (the desktop's local service).
    virtual bool IsEveryonesBoard() const = 0;
};

} // namespace platform
