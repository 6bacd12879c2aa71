#include "game/session/GameSession.h"

namespace game
{
namespace
{
GameSession* s_current = nullptr;
} // namespace

GameSession::GameSession() : m_previous(s_current)
{
    s_current = this;
}

GameSession::~GameSession()
{
    // Single instances may refer to ones made before them: the newest go first.
    while (!m_singles.empty())
        m_singles.pop_back();
    // Sessions usually end in the reverse order of their start; one that ends earlier is
    // unlinked from the chain of those started after it.
    if (s_current == this)
        s_current = m_previous;
    else
        for (GameSession* later = s_current; later; later = later->m_previous)
            if (later->m_previous == this)
            {
                later->m_previous = m_previous;
                break;
            }
}

GameSession& GameSession::Current()
{
    if (s_current)
        return *s_current;
    static GameSession s_outside;
    return s_outside;
}

void GameSession::Reset()
{
    while (!m_singles.empty())
        m_singles.pop_back();
    static_cast<GameSessionValues&>(*this) = GameSessionValues{};
}

} // namespace game
