#include "game/session/GameSession.h"

#include "game/core/GameState.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <cstdlib>

namespace game
{
namespace
{
GameSession* s_newest = nullptr;

[[noreturn]] void _noSession(const char* where)
{
    engine::Log::Error(std::string("[GameSession] ") + where +
                       ": no game session; the scene's services must be added (AddSceneServices) first");
    std::abort();
}
} // namespace

GameSession::GameSession() : m_level(std::make_unique<LevelState>()), m_previous(s_newest)
{
    s_newest = this;
}

GameSession::~GameSession()
{
    _dropSingles();
    // Sessions usually end in the reverse order of their start; one that ends earlier is
    // unlinked from the chain of those started after it.
    if (s_newest == this)
        s_newest = m_previous;
    else
        for (GameSession* later = s_newest; later; later = later->m_previous)
            if (later->m_previous == this)
            {
                later->m_previous = m_previous;
                break;
            }
}

GameSession& GameSession::Of(const engine::Scene& scene)
{
    if (GameSession* session = scene.Service<GameSession>())
        return *session;
    _noSession("a scene");
}

GameSession& GameSession::Of(const engine::Component& component)
{
    return Of(component.GetScene());
}

GameSession& GameSession::Current()
{
    if (!s_newest)
        _noSession("the design's static names");
    return *s_newest;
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
    *m_level = LevelState{};
}

} // namespace game
