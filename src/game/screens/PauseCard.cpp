#include "game/screens/PauseCard.h"

#include "game/audio/SoundManager.h"
#include "game/services/GameServices.h"
#include "game/text/LocaliseConstants.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Opacity.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"

#include <algorithm>
#include <cmath>

namespace game
{
namespace
{

// Ease-out with a little overshoot: the card lands slightly big and settles.
float _backOut(float t)
{
    constexpr float M_OVERSHOOT = 1.7f;
    const float u = t - 1.0f;
    return 1.0f + u * u * ((M_OVERSHOOT + 1.0f) * u + M_OVERSHOOT);
}

void _setText(const GameSession& session, engine::UiText* label, const char* key)
{
    if (label)
        label->Text = GameServices::Localise(session, key);
}

} // namespace

void PauseCard::Quit()
{
    SignalQuit.Raise();
}

void PauseCard::Home()
{
    if (!m_shown)
        return;
    Resume();
    SignalHome.Raise();
}

void PauseCard::Show()
{
    if (m_shown)
        return;
    m_shown = true;
    m_shownFor = 0.0f;
    m_timeScale = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0.0f);
    // The turning hum would drone on over a stopped ship; turning again starts it anew.
    if (SoundManager* sound = Session().Sound)
        sound->StopShipTurn();
    _setText(Session(), TxtTitle, LocaliseConstants::PAUSE_TITLE);
    _setText(Session(), TxtResume, LocaliseConstants::PAUSE_RESUME);
    _setText(Session(), TxtQuit, LocaliseConstants::PAUSE_QUIT);
    _setText(Session(), TxtHome, LocaliseConstants::PAUSE_HOME);
    _setText(Session(), TxtHint, LocaliseConstants::PAUSE_HINT);
    if (Fade)
        Fade->Value = 0.0f;
    Object().SetActive(true);
    engine::Log::Info("[PauseCard] Paused");
}

void PauseCard::Resume()
{
    if (!m_shown)
        return;
    m_shown = false;
    engine::Time::SetTimeScale(m_timeScale);
    Object().SetActive(false);
    engine::Log::Info("[PauseCard] Resumed");
}

void PauseCard::Update()
{
    // Game time is stopped: the card runs on real time.
    m_shownFor += engine::Time::UnscaledDeltaTime();
    const float t = std::clamp(m_shownFor / M_POP_S, 0.0f, 1.0f);
    if (Fade)
        Fade->Value = std::min(1.0f, t * 2.0f);
    if (Card)
    {
        const float scale = 0.8f + 0.2f * _backOut(t);
        Card->SetLocalScale({scale, scale, 1.0f});
    }
}

void PauseCard::OnDestroy()
{
    // A card gone while shown must not leave the game frozen.
    if (m_shown)
        engine::Time::SetTimeScale(m_timeScale);
    m_shown = false;
}

} // namespace game
