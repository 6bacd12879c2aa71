/*
 * Plays one radio line at a time: Show takes the text, portrait, voice and glow from the message
 * and its speaker, then starts the animation. m_isPlaying is the lock between calls: Show sets it
 * and the "IsFinished" operation registered in Awake clears it, so no new line is taken until that
 * operation runs.
 */
#include "game/messages/InGameMessage.h"

#include "game/audio/SoundManager.h"
#include "game/messages/InGameMessageHelper.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace game
{

void InGameMessage::Awake()
{
    Object().SetOperation("IsFinished", [this] { IsFinished(); });
}

void InGameMessage::Show(InGameMessageType type)
{
    // A line asked for meanwhile is dropped, not queued.
    if (m_isPlaying)
        return;
    const InGameMessageStruct& message =
        InGameMessageHelper::GetMsg(Session(), type, BoxRemains ? BoxRemains() : 0);
    SoundManager* sound = Session().Sound;
    const std::string* portrait = nullptr;
    Sound* voice = nullptr;
    switch (message.CharacterType)
    {
    case CharacterMsgType::PILOTE:
        portrait = &PiloteSprite;
        voice = sound ? &sound->PiloteMsg : nullptr;
        break;
    case CharacterMsgType::PIRATE:
        portrait = &PirateSprite;
        voice = sound ? &sound->PirateMsg : nullptr;
        break;
    case CharacterMsgType::BASE:
        portrait = &BaseSprite;
        voice = sound ? &sound->BaseMsg : nullptr;
        break;
    // No voice plays and the portrait stays as the last line left it, while the glow still turns
    // white.
    case CharacterMsgType::NONE:
        break;
    }
    // voice is set only when sound is, so this one test covers both pointers.
    if (voice)
        sound->PlaySound(*voice, true, 1.0f);
    if (portrait && CharacterImg)
        CharacterImg->ArtPath = *portrait;
    if (Txt)
        Txt->Text = message.Msg;
    if (GlowImg)
        GlowImg->Color = CharacterMsgTypeExtension::ToColor(message.CharacterType);

    m_lastType = type;
    m_lastCharacter = message.CharacterType;
    m_lastText = message.Msg;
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
