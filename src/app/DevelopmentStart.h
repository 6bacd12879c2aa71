// How a run starts, and the line printed for every level that ends. A development start
// (--level N) goes straight into level index N without signing in or any screen between
// levels: when the level ends, headless, the run is over; in a window a line on screen
// says how it went and a tap starts the next level after a win or the same one again
// after a loss. A normal start is the player's route: the login screen, then the home,
// win and lose screens between levels, for as long as the run lasts.
#pragma once

#include "engine/core/Signal.h"
#include "game/core/LevelOutcome.h"
#include "game/daily/DailyField.h"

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
class GameSession;
} // namespace game

namespace app
{

class DevelopmentStart
{
public:
    DevelopmentStart(game::GameSession& session, game::GameManager& manager, engine::UiCanvas& canvas,
                     bool headless);
    ~DevelopmentStart();

    // Before the first frame. With a level: a development start of it on the first frame
    // with the shipped difficulty records. Without: a normal start, the login screen
    // first. False (logged) when the shipped records cannot be read.
    // startOnFirstFrame false: the level waits for Restart.
    bool Prepare(std::optional<int> level, bool startOnFirstFrame = true);
    // Before Prepare: the development start plays this day's field (Prepare's level is
    // the field's) instead of a level of the route.
    void PlayDaily(const game::DailyField& field) { m_daily = field; }
    // Once per frame after input: a development start's level on the first frame, and the
    // next one on a tap after the end of a level.
    void Update(const engine::Input& input);
    // Starts the development start's level again from its start (a replay's seek).
    void Restart() { _startLevel(); }
    // A development start whose level has ended: a headless run has nothing more to do.
    bool IsOver() const { return m_isLevelStart && m_ended.has_value(); }

private:
    void _onLevelEnded(const game::LevelOutcome& outcome);
    void _startLevel();

    game::GameSession& m_session;
    game::GameManager& m_manager;
    engine::UiCanvas& m_canvas;
    bool m_headless;
    bool m_isLevelStart = false;
    bool m_startPending = false;
    std::optional<game::LevelOutcome> m_ended;
    std::optional<game::DailyField> m_daily;
    engine::GameObject* m_banner = nullptr; // the outcome line on screen
    engine::UiText* m_bannerText = nullptr;
    engine::Connection m_levelEnded;
};

} // namespace app
