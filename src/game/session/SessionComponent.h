// A component of the game that reads or writes the run's state: it reaches the game session
// of its own scene, looked up once and kept, so that a hook run every step costs nothing to
// ask. A scene without a session is a wiring fault (see GameSession::Of).
#pragma once

#include "game/session/GameSession.h"

#include "engine/core/Component.h"

namespace game
{

class SessionComponent : public engine::Component
{
public:
    GameSession& Session() const
    {
        if (!m_session)
            m_session = &GameSession::Of(*this);
        return *m_session;
    }

private:
    mutable GameSession* m_session = nullptr;
};

} // namespace game
