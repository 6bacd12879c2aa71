/*
 * Turns a click into SignalWatch at most once per offer. Offer sets m_offered along with the
 * button's visibility, and _onClick uses the flag up, so Offer(true) has to be called again before
 * another click counts.
 */
#include "game/screens/WatchAgainButton.h"

#include "game/audio/SoundManager.h"
#include "game/services/GameServices.h"
#include "game/session/GameSession.h"
#include "game/text/LocaliseConstants.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"

namespace game
{

void WatchAgainButton::Awake()
{
    if (Button)
        m_click = Button->SignalClick.Connect(this, &WatchAgainButton::_onClick);
}

void WatchAgainButton::Offer(bool offered)
{
    m_offered = offered;
    if (offered && Label)
        Label->Text = GameServices::Localise(Session(), LocaliseConstants::WATCH_AGAIN);
    Object().SetActive(offered);
}

void WatchAgainButton::_onClick()
{
    if (!m_offered)
        return;
    // Cleared before the signal is raised, so a listener that calls Offer keeps its new value.
    m_offered = false; // one showing per offer: the screen offers it again when it is back
    if (SoundManager* sound = Session().Sound)
        sound->PlaySound(sound->Btn);
    SignalWatch.Raise();
}

void WatchAgainButton::OnDestroy()
{
    m_click.Disconnect();
}

} // namespace game
