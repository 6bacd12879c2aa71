/*
 * Turns a component's calls into AudioDevice voices: one handle for the main clip and a list for
 * the one-shots. The device is looked up in the scene on every call, and without one nothing is
 * played. Volume and mute are combined into a gain that is sent again to all held voices when
 * either changes. Ended one-shots stay listed until the next PlayOneShot or a full stop.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine
{

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip)
{
    // Setting the same clip again leaves it playing without a break.
    if (clip == m_clip)
        return;
    Stop();
    m_clip = std::move(clip);
}

void AudioSource::SetVolume(float volume)
{
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    _applyVolumes();
}

void AudioSource::SetMute(bool muted)
{
    m_muted = muted;
    _applyVolumes();
}

void AudioSource::Play()
{
    AudioDevice* device = _device();
    if (!device || !m_clip)
        return;
    // Stopping first frees this source's own channel, so a restart can find one even when all the
    // others are busy.
    device->Stop(m_voice);
    m_voice = device->Play(*m_clip, m_loop, _gain(1.0f));
}

void AudioSource::Stop()
{
    if (AudioDevice* device = _device())
        device->Stop(m_voice);
    m_voice = {};
}

void AudioSource::Pause()
{
    if (AudioDevice* device = _device())
        device->Pause(m_voice);
}

void AudioSource::UnPause()
{
    if (AudioDevice* device = _device())
        device->Resume(m_voice);
}

bool AudioSource::IsPlaying() const
{
    const AudioDevice* device = _device();
    return device && device->IsActive(m_voice) && !device->IsPaused(m_voice);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale)
{
    AudioDevice* device = _device();
    if (!device || !clip)
        return;
    _forgetEnded();
    volumeScale = std::clamp(volumeScale, 0.0f, 1.0f);
    const AudioVoice voice = device->Play(*clip, false, _gain(volumeScale));
    // The scale is kept apart from the volume so later changes can be reapplied: scale 0.4 at
    // volume 0.5 plays at 0.2, and at 0.4 once the volume is 1.
    if (voice.Valid())
        m_oneShots.push_back({voice, volumeScale, clip});
}

int AudioSource::OneShotsPlaying() const
{
    const AudioDevice* device = _device();
    if (!device)
        return 0;
    return static_cast<int>(std::count_if(m_oneShots.begin(), m_oneShots.end(),
                                          [device](const OneShot& shot)
                                          { return device->IsActive(shot.Voice); }));
}

void AudioSource::OnDisable()
{
    _stopAll();
}

void AudioSource::OnDestroy()
{
    _stopAll();
}

AudioDevice* AudioSource::_device() const
{
    return GetScene().Service<AudioDevice>();
}

void AudioSource::_applyVolumes()
{
    AudioDevice* device = _device();
    if (!device)
        return;
    device->SetVolume(m_voice, _gain(1.0f));
    for (const OneShot& shot : m_oneShots)
        device->SetVolume(shot.Voice, _gain(shot.Scale));
}

void AudioSource::_stopAll()
{
    Stop();
    if (AudioDevice* device = _device())
        for (const OneShot& shot : m_oneShots)
            device->Stop(shot.Voice);
    m_oneShots.clear();
}

void AudioSource::_forgetEnded()
{
    const AudioDevice* device = _device();
    // Uses the device unchecked, so callers must have found one first. Erasing an entry also
    // releases its hold on the clip.
    std::erase_if(m_oneShots, [device](const OneShot& shot) { return !device->IsActive(shot.Voice); });
}

} // namespace engine
