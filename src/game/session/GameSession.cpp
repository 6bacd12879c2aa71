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
    _dropSingles();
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

void GameSession::_dropSingles()
{
    // Single instances may refer to ones made before them: the newest go first, each out
    // of the list before it dies, so that its destructor may still ask the session.
    while (!m_singles.empty())
    {
        const Slot newest = std::move(m_singles.back());
        m_singles.pop_back();
    }
}

void GameSession::Reset()
{
    _dropSingles();
    static_cast<GameSessionValues&>(*this) = GameSessionValues{};
}

} // namespace game
