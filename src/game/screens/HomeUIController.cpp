#include "game/screens/HomeUIController.h"

#include "game/audio/SoundManager.h"

namespace game
{

void HomeUIController::Init()
{
    Show();
}

void HomeUIController::Show()
{
    DefaultDisplayer::Show();
    if (SoundManager* sound = SoundManager::Instance())
    {
        sound->StopMusic();
        sound->PlayMusic(sound->HomeLanding, true);
    }
}

void HomeUIController::Hide()
{
    DefaultDisplayer::Hide();
    if (SoundManager* sound = SoundManager::Instance())
    {
        sound->StopMusic();
        sound->PlayMusic(sound->GameMusic, true);
    }
}

void HomeUIController::Play()
{
    Hide();
}

} // namespace game
