// Plays levels one after another until the home, win and lose screens exist: straight
// into a level for development (--level N), or into the player's level once the login
// screen has signed in. When a level ends it reports the outcome: headless, one printed
// line and the run is over; in a window, a line on screen, and a tap starts the next
// level after a win or the same level again after a loss.
#pragma once

#include "engine/core/Signal.h"
#include "game/core/LevelOutcome.h"

#include <optional>

namespace engine
{
class GameObject;
class Input;
class UiCanvas;
class UiText;
} // namespace engine

namespace game
{
class GameManager;
}

namespace app
{

class DevelopmentStart
{
public:
    DevelopmentStart(game::GameManager& manager, engine::UiCanvas& canvas, bool headless);
    ~DevelopmentStart();

    // Before the first frame. With a level: starts it on the first frame with the shipped
    // difficulty records, without signing in. Without: the login screen runs first and
    // the player's level starts once it has signed in. False (logged) when the shipped
    // records cannot be read.
    bool Prepare(std::optional<int> level);
    // Once per frame after input: starts the level on the first frame, and the next one
    // on a tap after the end of a level.
    void Update(const engine::Input& input);
    // The outcome of the level that ended, once it has.
    const std::optional<game::LevelOutcome>& Ended() const { return m_ended; }

private:
    void _onLevelEnded(const game::LevelOutcome& outcome);
    void _onLoginSucceed();
    void _startLevel();

    game::GameManager& m_manager;
    engine::UiCanvas& m_canvas;
    bool m_headless;
    bool m_watchingLogin = false;
    bool m_startPending = false;
    std::optional<game::LevelOutcome> m_ended;
    engine::GameObject* m_banner = nullptr; // the outcome line on screen
    engine::UiText* m_bannerText = nullptr;
    engine::Connection m_levelEnded;
    engine::Connection m_loginSucceed;
};

} // namespace app
