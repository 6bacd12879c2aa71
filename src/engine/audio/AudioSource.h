// A component that plays sound through the scene's AudioDevice: one main clip (music, a
// looping hum) controlled by Play, Stop and Pause, and any number of overlapping
// one-shots on free channels that play to their end. Volume and mute act on everything
// the source is playing. All its sounds stop when the component is disabled, its object
// deactivated, or destroyed. In a scene with no AudioDevice service every call does
// nothing.
#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine
{

class AudioClip;

class AudioSource : public Component
{
public:
    // The main clip. Changing it stops the main clip if it was playing.
    const std::shared_ptr<AudioClip>& Clip() const { return m_clip; }
    void SetClip(std::shared_ptr<AudioClip> clip);
    // Whether Play repeats the main clip until stopped; read when Play starts it.
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    // 0..1 (clamped), applied at once to everything playing.
    float Volume() const { return m_volume; }
    void SetVolume(float volume);
    // A muted source keeps playing, silently.
    bool IsMuted() const { return m_muted; }
    void SetMute(bool muted);

    // Starts the main clip from its beginning (restarting it if it plays). Nothing
    // without a clip, or when every channel is busy.
    void Play();
    // Stops the main clip; one-shots ring on (a music change does not cut a click).
    void Stop();
    // Pauses and resumes the main clip where it was.
    void Pause();
    void UnPause();
    // The main clip is playing and not paused (one-shots do not count).
    bool IsPlaying() const;

    // Plays a clip once over whatever this source is playing, at Volume × volumeScale
    // (volumeScale 0..1). Dropped when every channel is busy.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    // One-shots of this source still sounding.
    int OneShotsPlaying() const;

    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot
    {
        AudioVoice Voice;
        float Scale = 1.0f;
        std::shared_ptr<AudioClip> Clip; // kept alive while it sounds
    };

    AudioDevice* _device() const;
    float _gain(float scale) const { return m_muted ? 0.0f : m_volume * scale; }
    void _applyVolumes();
    void _stopAll();
    void _forgetEnded();

    std::shared_ptr<AudioClip> m_clip;
    bool m_loop = false;
    float m_volume = 1.0f;
    bool m_muted = false;
    AudioVoice m_voice;              // the main clip's voice
    std::vector<OneShot> m_oneShots; // reused: entries are dropped once their voice ends
};

} // namespace engine
