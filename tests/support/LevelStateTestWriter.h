// The tests' set-up of a level's state (a level lost after two revivals, a game over), which
// in the game only the game controller writes.
#pragma once

#include "game/core/GameState.h"
#include "game/session/GameSession.h"
#include "support/LevelStateTestWriter.h"

namespace game
{

struct LevelStateTestWriter
{
    static LevelState& Of(GameSession& session) { return session._writableLevel(); }
};

} // namespace game
