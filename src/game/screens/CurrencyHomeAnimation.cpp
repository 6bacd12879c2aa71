/*
 * Plays a currency gain in step with an animation. Init stores the two amounts, fills the texts
 * and starts "Show"; the events of that state then call back through operations registered by name
 * in Awake, which must have run first. The handlers change the counter and the sound here, and
 * tell the owner through signals when to hide or show its own counter and when all is over.
 */
#include "game/screens/CurrencyHomeAnimation.h"

#include "game/audio/SoundManager.h"
#include "game/text/StringFormatUtil.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiText.h"

#include <string>
#include <utility>

namespace game
{

void CurrencyHomeAnimation::Awake()
{
    engine::GameObject& object = Object();
    // The names must match those of the animation's events, or a step is not reached.
    object.SetOperation("OnHideOriginalContainer", [this] { OnHideOriginalContainer(); });
    object.SetOperation("PlaySoundIncrease", [this] { PlaySoundIncrease(); });
    object.SetOperation("OnIncreaseMoney", [this] { OnIncreaseMoney(); });
    object.SetOperation("OnShowOriginalContainer", [this] { OnShowOriginalContainer(); });
    object.SetOperation("OnHidden", [this] { OnHidden(); });
}

void CurrencyHomeAnimation::Init(float currentMoney, float moneyToAdd)
{
    m_currentMoney = currentMoney;
    m_moneyToAdd = moneyToAdd;
    if (TxtMoney)
        TxtMoney->Text = StringFormatUtil::FormatFloat(Session(), currentMoney, 0);
    if (TxtMoneyToAdd)
    {
        std::string gain = StringFormatUtil::FormatFloat(Session(), moneyToAdd, 0);
        gain.insert(gain.begin(), '+');
        TxtMoneyToAdd->Text = std::move(gain);
    }
    if (Animator)
        Animator->Play("Show");
}

void CurrencyHomeAnimation::OnHideOriginalContainer()
{
    SignalOnManageContainer.Raise(false);
}

void CurrencyHomeAnimation::PlaySoundIncrease()
{
    if (SoundManager* sound = Session().Sound)
        sound->PlaySound(sound->MoneyCollected);
}

void CurrencyHomeAnimation::OnIncreaseMoney()
{
    // Sets the sum in one step: 100 with a gain of 25 turns into 125.
    if (TxtMoney)
        TxtMoney->Text = StringFormatUtil::FormatFloat(Session(), m_currentMoney + m_moneyToAdd, 0);
}

void CurrencyHomeAnimation::OnShowOriginalContainer()
{
    SignalOnManageContainer.Raise(true);
}

void CurrencyHomeAnimation::OnHidden()
{
    // Must stay the last statement: a handler may destroy this object, after which no member may
    // be touched.
    SignalOnFinished.Raise();
}

} // namespace game
