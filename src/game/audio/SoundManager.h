// The one place that plays sound: background music, short effects, and the engine hum
// looped while the ship turns. It keeps the player's mute choice in the stored
// preferences and limits how many copies of one effect overlap, each extra copy quieter.
// Game code reaches it through SoundManager::Instance() and names a sound by its field.
#pragma once

#include "game/session/SessionComponent.h"

#include "game/audio/PlayingState.h"
#include "game/audio/Sound.h"

#include <functional>
#include <vector>

namespace engine
{
class AudioSource;
class Preferences;
} // namespace engine

namespace game
{

class SoundManager : public SessionComponent
{
public:
    // Stored preferences: 1 muted / 0 not (default 0); 1 music on / 0 off (default 1).
    static constexpr const char* MUTE_PREFERENCE = "MutePreference";
    static constexpr const char* MUSIC_PREFERENCE = "MusicPreference";

    // The run's manager (the session's); null before it is made and after it is destroyed.
    static SoundManager* Instance();

    // Second source, used only for the ship-turn loop. Scene setting; when none is set a
    // second source is added to the manager's object on first use.
    engine::AudioSource* AudioSource2 = nullptr;

    // The sounds, with their clips set with the scene.
    Sound HomeLanding;             // home-screen music
    Sound GameMusic;               // in-game music
    Sound Btn;                     // button click
    std::vector<Sound> Explosions; // explosion variants, see Explose
    Sound Collect;                 // a box picked up
    Sound SaveBox;                 // boxes saved at the tower
    Sound PopupShow;               // a panel opens
    Sound PopupHide;               // a panel closes
    Sound MoneyCollected;          // a step of the currency count-up
    Sound BaseMsg;                 // radio message from the base
    Sound PirateMsg;               // radio message from a pirate
    Sound PiloteMsg;               // radio message from the pilot
    Sound SpeedBooster;            // boosters starting
    Sound ShieldBooster;
    Sound IEMBooster;
    Sound ShipTurn;          // engine hum looped while the ship turns
    Sound RandomShip;        // a step of the ship-shop draw
    Sound ConfirmRandomShip; // the draw's final pick

    // Main source on the manager's own object, looked up (or added) on first use: plays
    // the music and every effect.
    engine::AudioSource* audioSource = nullptr;
    PlayingState musicState = PlayingState::Stopped;

    // A uniformly random explosion variant. Explosions must not be empty.
    Sound& Explose();
    // Plays sound once over the music and other effects. At most 7 copies of one sound
    // overlap: a copy holds its slot for 0.7 × its clip's length (game time); the n-th
    // overlapping copy plays at maxVolumeScale / n when autoScaleVolume is set. A sound
    // with no clip plays nothing.
    void PlaySound(Sound& sound, bool autoScaleVolume = true, float maxVolumeScale = 1.0f);
    // Starts music on the main source; nothing when music is off in the preferences or
    // music is already playing (switching tracks takes StopMusic first).
    void PlayMusic(Sound& music, bool loop);
    void StopMusic();
    // Loops the ship-turn hum on the second source; nothing when music is off in the
    // preferences or the hum already plays. Mute does not reach it.
    void PlayShipTurn();
    void StopShipTurn();
    // The stored mute choice.
    bool IsMuted() const;
    // Flips the stored mute choice and mutes or unmutes the main source to match.
    void ToggleMute();
    // Mutes or unmutes the main source (music and effects) without storing anything.
    void SetMute(bool isMuted);

    // Clips still being made: done(manager) sets those that are ready and says whether all
    // are; asked once a frame until it says so.
    void SetClipsWhenReady(std::function<bool(SoundManager&)> done) { m_clipsPending = std::move(done); }
    bool HasClipsPending() const { return static_cast<bool>(m_clipsPending); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static constexpr std::int32_t M_MAX_SIMULTANEOUS = 7; // copies of one sound at once
    static constexpr float M_HOLD_FRACTION = 0.7f;        // of a clip's length, per copy

    engine::AudioSource& _mainSource();
    engine::AudioSource& _turnSource();
    engine::Preferences* _preferences() const;
    bool _isMusicOn() const;

    std::function<bool(SoundManager&)> m_clipsPending;
    Sound* m_music = nullptr; // the music last asked for
};

} // namespace game
