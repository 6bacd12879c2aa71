// A line over the screens saying that the hosted store did not count a won level, and
// why, in the player's language around the store's reason: "Win not counted online: its
// replay does not reach the win". A reason the game has no words for shows the store's
// own line. The line waits while a level is in play and shows on the next screen, for
// M_SHOW_S seconds of real time; several refusals show one after another.
#pragma once

#include "game/online/LifetimeToken.h"
#include "game/session/SessionComponent.h"

#include <deque>
#include <string>

namespace engine
{
class GameObject;
class UiText;
} // namespace engine

namespace game
{

class RunRefusedNotice : public SessionComponent
{
public:
    static constexpr float M_SHOW_S = 6.0f;
    // Refusals kept to show; more at once (a queue drained after long offline play) show
    // the newest.
    static constexpr std::size_t M_MAX_WAITING = 4;

    engine::GameObject* Panel = nullptr; // shown while a line is
    engine::UiText* TxtLine = nullptr;

    // The store refused a run: reason is its code, detail its own line.
    void Tell(const std::string& reason, const std::string& detail);
    // The player's words for the refusal.
    std::string Line(const std::string& reason, const std::string& detail) const;

    bool IsShowing() const { return m_shownFor >= 0.0f; }
    // For callbacks that may arrive after the notice has gone.
    std::weak_ptr<const void> Watch() const { return m_lifetime.Watch(); }

    void Awake() override;
    void Update() override;

private:
    std::deque<std::string> m_waiting;
    float m_shownFor = -1.0f; // real seconds the line has shown; negative while none does
    LifetimeToken m_lifetime;
};

} // namespace game
