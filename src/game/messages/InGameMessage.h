// The radio pop-up: one line at a time from the pilot, the base or a pirate; a line that
// arrives while another is on screen is dropped. Today it only records the kind of line
// asked for: the pop-up stays hidden until its lines' text, speaker and sound are written,
// rather than showing an empty frame over play.
#pragma once

#include "game/messages/InGameMessageType.h"

#include "engine/core/Component.h"

namespace engine
{
class Animator;
}

namespace game
{

class InGameMessage : public engine::Component
{
public:
    engine::Animator* Animator = nullptr; // plays "Show"; may be absent

    // Takes a line of this kind unless one is playing (recorded, not shown yet).
    void Show(InGameMessageType type);
    // The end of the "Show" animation (its event "IsFinished"): the next line may come.
    void IsFinished();

    bool IsPlaying() const { return m_isPlaying; }
    // The kind of the line shown last; NONE before any.
    InGameMessageType LastType() const { return m_lastType; }

    void Awake() override;

private:
    bool m_isPlaying = false;
    InGameMessageType m_lastType = InGameMessageType::NONE;
};

} // namespace game
