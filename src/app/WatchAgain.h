// "Watch again" in the running game: the win or lose screen's button plays the level just
// recorded once more through the real game, in the game controller's watching mode: the
// level starts at the place in a frame where the recorded one started, the ship steers by
// the recorded tape and the recorded presses go into the input at their frames, while the
// player's own go nowhere. At the level's end, or when the player stops it, the end screen
// is back as it was, and the game's generator where it stood, so that the levels that follow
// are the ones they would have been. Nothing of it is recorded, paid or stored. The replay mark near the
// screen's foot says that what is on screen is the level shown again.
#pragma once

#include "engine/core/Random.h"
#include "engine/core/Signal.h"

#include <SDL.h>

#include <memory>

namespace engine
{
class GameObject;
class Input;
class Loop;
class UiCanvas;
} // namespace engine

namespace game
{
class GameManager;
class Player;
class SteeringTape;
} // namespace game

namespace app
{

class LevelRecorder;
class ReplayRun;

class WatchAgain
{
public:
    // Offers "watch again" on the end screens of manager's levels that recorder recorded.
    // input: the game's, whose fingers are lifted as a watch starts and ends, so that the
    // player's fingers and the recording's never meet.
    WatchAgain(game::GameManager& manager, engine::Loop& loop, engine::Input& input, engine::UiCanvas& canvas,
               game::SteeringTape& tape, game::Player& player, const LevelRecorder& recorder);
    ~WatchAgain();
    WatchAgain(const WatchAgain&) = delete;
    WatchAgain& operator=(const WatchAgain&) = delete;

    // Asked for, or playing: the player's presses are not the game's.
    bool IsWatching() const { return m_run != nullptr; }
    // Once per frame after the frame's input is in: the recorded presses of this frame go
    // in. True when the recorded back action is among them. A watch that has run past its
    // recording's end without its level ending stops.
    // area: the game area in output pixels, where the screens are laid out.
    bool Feed(const SDL_Rect& area);
    // After the panels' clicks (beforeSteps) and after the animations: the watched level
    // starts where its recording says.
    void StartIfDue(bool beforeSteps);
    // The player stops watching: back to the end screen.
    void Stop();

private:
    void _onAsked();
    void _onEnded();

    game::GameManager& m_manager;
    engine::Loop& m_loop;
    engine::Input& m_input;
    game::SteeringTape& m_tape;
    game::Player& m_player;
    const LevelRecorder& m_recorder;
    engine::GameObject* m_mark = nullptr; // shown while a level is watched again
    engine::RandomState m_random;         // the generators as the watch found them
    std::unique_ptr<ReplayRun> m_run;     // from the press until the watch ends
    engine::Connection m_asked;
    engine::Connection m_ended;
};

} // namespace app
