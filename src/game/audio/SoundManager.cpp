/*
 * Plays sound through two sources: a main one shared by the music and the one-shot effects, and a
 * second kept for the ship-turn loop. Both are found or added on first use, so no call has to
 * prepare them. Awake claims the session's slot, Start applies the stored mute choice, and Update
 * polls for clips still being made. Each Sound carries its own count of held plays, raised by
 * PlaySound and lowered later by a scene routine.
 */
#include "game/audio/SoundManager.h"
#include "game/session/GameSession.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/storage/Preferences.h"

#include <cassert>

namespace game
{

Sound& SoundManager::Explose()
{
    // Compiled out under NDEBUG, so the caller must make sure the list has an entry.
    assert(!Explosions.empty() && "SoundManager::Explose: no explosion sounds are set");
    return Explosions[static_cast<std::size_t>(
        engine::LookRandom::Range(0, static_cast<int>(Explosions.size())))];
}

void SoundManager::PlaySound(Sound& sound, bool autoScaleVolume, float maxVolumeScale)
{
    if (!sound.clip || sound.simultaneousPlayCount >= M_MAX_SIMULTANEOUS)
        return;
    // Counts this copy before the division, so the divisor is never zero: with a scale of 1 the
    // third overlapping copy plays at 1/3.
    const std::int32_t copies = ++sound.simultaneousPlayCount;
    const float volume = autoScaleVolume ? maxVolumeScale / static_cast<float>(copies) : maxVolumeScale;
    _mainSource().PlayOneShot(sound.clip, volume);
    // The slot frees before the copy has quite ended, so a steady stream of one sound
    // keeps a few copies ringing rather than piling up to the limit.
    Sound* slot = &sound;
    // A 2 s clip gives its slot back after 1.4 s. The routine keeps the Sound's address, so the
    // Sound, an element of Explosions included, must stay in place until then.
    GetScene().GetRoutines().Start(Object(), M_HOLD_FRACTION * sound.clip->Length(),
                                   [slot] { --slot->simultaneousPlayCount; });
}

void SoundManager::PlayMusic(Sound& music, bool loop)
{
    if (!_isMusicOn() || musicState == PlayingState::Playing)
        return;
    engine::AudioSource& source = _mainSource();
    source.SetClip(music.clip);
    source.SetLoop(loop);
    source.Play();
    // Set even when the clip is still null; together with m_music it tells Update what to start
    // once the clip is made.
    musicState = PlayingState::Playing;
    m_music = &music;
}

void SoundManager::StopMusic()
{
    _mainSource().Stop();
    // Also keeps Update from starting a track that was stopped while its clip was pending.
    musicState = PlayingState::Stopped;
}

void SoundManager::PlayShipTurn()
{
    engine::AudioSource& source = _turnSource();
    if (!_isMusicOn() || source.IsPlaying())
        return;
    source.SetClip(ShipTurn.clip);
    source.SetLoop(true);
    source.Play();
}

void SoundManager::StopShipTurn()
{
    engine::AudioSource& source = _turnSource();
    if (source.IsPlaying())
        source.Stop();
}

bool SoundManager::IsMuted() const
{
    const engine::Preferences* preferences = _preferences();
    return preferences && preferences->GetInt(MUTE_PREFERENCE, 0) == 1;
}

void SoundManager::ToggleMute()
{
    const bool muted = !IsMuted();
    if (engine::Preferences* preferences = _preferences())
        preferences->SetInt(MUTE_PREFERENCE, muted ? 1 : 0);
    SetMute(muted);
}

void SoundManager::SetMute(bool isMuted)
{
    _mainSource().SetMute(isMuted);
}

void SoundManager::Awake()
{
    GameSession& session = Session();
    // The first manager keeps the slot; a later one destroys its own object and registers nothing.
    if (session.Sound && session.Sound != this)
    {
        GetScene().Destroy(Object());
        return;
    }
    session.Sound = this;
    if (!_preferences())
        engine::Log::Warning("SoundManager: no stored preferences, the mute choice will not be kept");
}

SoundManager* SoundManager::Instance()
{
    return GameSession::Current().Sound;
}

void SoundManager::Start()
{
    SetMute(IsMuted());
}

void SoundManager::Update()
{
    if (!m_clipsPending || !m_clipsPending(*this))
        return;
    m_clipsPending = nullptr;
    // Music asked for before its clip was made starts now.
    engine::AudioSource& source = _mainSource();
    // An empty source means the music was asked for too early; one that already has a clip is left
    // alone, so its track does not restart.
    if (musicState == PlayingState::Playing && m_music && m_music->clip && !source.Clip())
    {
        source.SetClip(m_music->clip);
        source.Play();
    }
}

void SoundManager::OnDestroy()
{
    // A duplicate destroyed by Awake must not clear the slot of the manager in use.
    if (GameSession& session = Session(); session.Sound == this)
        session.Sound = nullptr;
}

engine::AudioSource& SoundManager::_mainSource()
{
    if (!audioSource)
    {
        audioSource = Object().GetComponent<engine::AudioSource>();
        if (!audioSource)
            audioSource = &Object().AddComponent<engine::AudioSource>();
    }
    return *audioSource;
}

engine::AudioSource& SoundManager::_turnSource()
{
    if (!AudioSource2)
    {
        _mainSource(); // found first, so that it is not mistaken for the added one
        AudioSource2 = &Object().AddComponent<engine::AudioSource>();
    }
    return *AudioSource2;
}

engine::Preferences* SoundManager::_preferences() const
{
    return GetScene().Service<engine::Preferences>();
}

bool SoundManager::_isMusicOn() const
{
    const engine::Preferences* preferences = _preferences();
    // Without stored preferences music counts as on.
    return !preferences || preferences->GetInt(MUSIC_PREFERENCE, 1) == 1;
}

} // namespace game
