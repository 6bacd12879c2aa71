#include "game/messages/InGameMessage.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"

namespace game
{

void InGameMessage::Awake()
{
    Object().SetOperation("IsFinished", [this] { IsFinished(); });
}

void InGameMessage::Show(InGameMessageType type)
{
    if (m_isPlaying)
        return;
    m_lastType = type;
    Object().SetActive(true);
    if (Animator)
        Animator->Play("Show");
    m_isPlaying = true;
}

void InGameMessage::IsFinished()
{
    m_isPlaying = false;
}

} // namespace game
