/*
 * Runs the settings panel: one button opens and closes it, and the entries either change a
 * preference here or raise a signal for a listener to act on. The toggles change the setting first
 * and then redraw their picture from its current state, with the same refresh that Awake uses, so
 * no copy of the setting is held here. Showing and hiding build on DefaultDisplayer, with the
 * sounds and the credits card added around its calls.
 */
#include "game/screens/SettingsUIController.h"

#include "game/audio/SoundManager.h"
#include "game/ghost/GhostPreference.h"
#include "game/profile/PlayerAuth.h"
#include "game/services/Leaderboard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiImage.h"

namespace game
{

void SettingsUIController::Awake()
{
    DefaultDisplayer::Awake();
    _refreshMusicImage();
    _refreshGhostImage();
    const AuthTypeEnum auth = PlayerAuth::Of(Session()).AuthType;
    const Leaderboard* board = GetScene().Service<Leaderboard>();
    // Either a sign-in through one of the two game services or a scene leaderboard that has a
    // board is enough to show the entry.
    if (ImgLeaderboard)
        ImgLeaderboard->Object().SetActive(auth == AuthTypeEnum::GOOGLE_PLAY ||
                                           auth == AuthTypeEnum::GAME_CENTER || (board && board->HasBoard()));
    if (CreditsCard)
        CreditsCard->SetActive(false);
}

void SettingsUIController::Manage()
{
    if (m_isOpen)
    {
        Hide();
        return;
    }
    // Opening during the exit: the exit's end will not come, so it is over now.
    m_isHidden = false;
    Show();
    _playSound(true);
}

void SettingsUIController::Hide()
{
    if (m_isHidden)
        return;
    // The card has its own active flag; left set, it would outlast the panel's closing.
    HideCredits();
    DefaultDisplayer::Hide();
    _playSound(false);
}

void SettingsUIController::IsHidden()
{
    DefaultDisplayer::IsHidden();
    Object().SetActive(false);
}

void SettingsUIController::ToggleMute()
{
    if (SoundManager* sound = Session().Sound)
        sound->ToggleMute();
    _refreshMusicImage();
}

void SettingsUIController::ToggleGhost()
{
    GhostPreference::Set(GetScene(), !GhostPreference::IsOn(GetScene()));
    _refreshGhostImage();
}

void SettingsUIController::ReplayTutorial()
{
    SignalOnTutorial.Raise();
}

void SettingsUIController::ShowLeaderboard()
{
    SignalOnLeaderboard.Raise();
}

void SettingsUIController::ShowCredits()
{
    if (CreditsCard)
        CreditsCard->SetActive(true);
}

void SettingsUIController::HideCredits()
{
    if (CreditsCard)
        CreditsCard->SetActive(false);
}

void SettingsUIController::_refreshMusicImage()
{
    // Without a sound manager the picture shows sound as on.
    const SoundManager* sound = Session().Sound;
    if (ImgMusic)
        ImgMusic->ArtPath = sound && sound->IsMuted() ? SpriteMusicOff : SpriteMusicOn;
}

void SettingsUIController::_refreshGhostImage()
{
    if (ImgGhost)
        ImgGhost->ArtPath = GhostPreference::IsOn(GetScene()) ? SpriteGhostOn : SpriteGhostOff;
}

void SettingsUIController::_playSound(bool popupShow)
{
    if (SoundManager* sound = Session().Sound)
        sound->PlaySound(popupShow ? sound->PopupShow : sound->PopupHide);
}

} // namespace game
