#include "game/messages/InGameMessage.h"

#include "engine/core/GameObject.h"

namespace game
{

void InGameMessage::Awake()
{
    Object().SetOperation("IsFinished", [this] { IsFinished(); });
}

void InGameMessage::Show(InGameMessageType type)
{
    m_lastType = type;
}

void InGameMessage::IsFinished()
{
    m_isPlaying = false;
}

} // namespace game
