/*
 * Runs a briefing from Init through one accepted tap to the signal raised at its end. Update
 * advances the clock that TakesTap reads, and the tap hint and OnScreenClick both go by that same
 * answer.
 */
#include "game/messages/GameMessageDisplayer.h"

#include "game/messages/TapHint.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UiText.h"

namespace game
{

void GameMessageDisplayer::Awake()
{
    Object().SetOperation("OnHidden", [this] { OnHidden(); });
}

void GameMessageDisplayer::Update()
{
    m_blockTime += engine::Time::DeltaTime();
    if (Hint)
        Hint->Follow(TakesTap());
}

void GameMessageDisplayer::Init(const std::string& text)
{
    if (TxtMessage)
        TxtMessage->Text = text;
    Object().SetActive(true);
    if (Animator)
        Animator->Play("Play");
}

void GameMessageDisplayer::OnScreenClick()
{
    if (!TakesTap())
        return;
    // Set before the animation starts, so a second tap during "Hide" fails TakesTap and cannot
    // restart it.
    m_isHidden = true;
    if (Animator)
    {
        Animator->Stop();
        Animator->Play("Hide");
    }
}

void GameMessageDisplayer::OnHidden()
{
    SignalOnSkipMessage.Raise();
}

} // namespace game
