// The settings panel of the home screen, opened and closed by its button: the sound
// toggle (its picture shows whether the game is muted; the choice is kept in the
// preferences), the ghost toggle (whether the level's best run flies beside the player,
// kept the same way), the leaderboard entry (only for a player signed in through a game
// service), the tutorial entry, which plays the tutorial again with the next level, and
// the credits entry, which shows the credits card. Closed, the panel is inactive.
#pragma once

#include "game/screens/DefaultDisplayer.h"

#include <string>

namespace engine
{
class GameObject;
class UiImage;
} // namespace engine

namespace game
{

class SettingsUIController : public DefaultDisplayer
{
public:
    // The tutorial entry was pressed.
    engine::Signal<SettingsUIController> SignalOnTutorial;
    // The leaderboard entry was pressed.
    engine::Signal<SettingsUIController> SignalOnLeaderboard;

    // Set on the template.
    engine::UiImage* ImgOption = nullptr;      // options entry; may be absent
    engine::UiImage* ImgMusic = nullptr;       // the sound toggle's picture
    engine::UiImage* ImgGhost = nullptr;       // the ghost toggle's picture
    engine::UiImage* ImgTutorial = nullptr;    // tutorial entry
    engine::UiImage* ImgLeaderboard = nullptr; // leaderboard entry, shown to game-service players only
    engine::UiImage* ImgCredits = nullptr;     // credits entry
    engine::GameObject* CreditsCard = nullptr; // shown by the credits entry, closed by a tap on it
    std::string SpriteMusicOn;                 // art while sound is on
    std::string SpriteMusicOff;                // art while muted
    std::string SpriteGhostOn;                 // art while ghosts fly
    std::string SpriteGhostOff;                // art while they do not

    // The settings button: closes the panel when open, opens it otherwise.
    void Manage();
    // The base Hide, then the pop-up sound.
    void Hide() override;
    // The end of the exit: the panel closes for good (inactive) until it is opened again.
    void IsHidden() override;
    // The sound toggle: switches and stores the mute preference, then the picture.
    void ToggleMute();
    // The ghost toggle: switches and stores the ghost preference, then the picture.
    void ToggleGhost();
    // The entries.
    void ReplayTutorial();
    void ShowLeaderboard();
    void ShowCredits();
    void HideCredits();

    void Awake() override;

private:
    void _refreshMusicImage();
    void _refreshGhostImage();
    void _playSound(bool popupShow);
};

} // namespace game
