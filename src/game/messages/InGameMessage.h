// The radio pop-up: one line at a time from the pilot, the base or a pirate, with the
// speaker's portrait, a glow in the speaker's colour and the speaker's radio sound. A line
// that arrives while another is on screen is dropped, not queued.
#pragma once

#include "game/session/SessionComponent.h"

#include "game/messages/CharacterMsgType.h"
#include "game/messages/InGameMessageType.h"

#include <functional>
#include <string>

namespace engine
{
class Animator;
class UiImage;
class UiText;
} // namespace engine

namespace game
{

class InGameMessage : public SessionComponent
{
public:
    // Scene settings; each may be absent.
    engine::UiImage* CharacterImg = nullptr; // the speaker's portrait
    engine::UiImage* GlowImg = nullptr;      // tinted with the speaker's colour
    std::string PirateSprite;                // portraits (art paths)
    std::string BaseSprite;
    std::string PiloteSprite;
    engine::UiText* Txt = nullptr;
    engine::Animator* Animator = nullptr; // plays "Show", which ends in the event "IsFinished"
    // Boxes still to save, for "%numLeft%"; set by the game controller (0 without it).
    std::function<int()> BoxRemains;

    // Shows a line of this kind unless one is playing.
    void Show(InGameMessageType type);
    // The end of the "Show" animation (its event "IsFinished"): the next line may come.
    void IsFinished();

    bool IsPlaying() const { return m_isPlaying; }
    // The kind, speaker and text of the line shown last; NONE and empty before any.
    InGameMessageType LastType() const { return m_lastType; }
    CharacterMsgType LastCharacter() const { return m_lastCharacter; }
    const std::string& LastText() const { return m_lastText; }

    void Awake() override;

private:
    bool m_isPlaying = false;
    InGameMessageType m_lastType = InGameMessageType::NONE;
    CharacterMsgType m_lastCharacter = CharacterMsgType::NONE;
    std::string m_lastText;
};

} // namespace game
