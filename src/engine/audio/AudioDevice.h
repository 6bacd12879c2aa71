// The sound output of the game: SDL_mixer on the default audio device, mixing up to
// CHANNELS voices in 32-bit float on its own thread, with a limiter on the sum so that
// many sounds at once never clip. One of the voices may play a streamed clip (the music):
// it is rendered ahead on the game's thread, in Update, and reaches the mixer through its
// music hook. When the game runs headless, or no device can be
// opened, it runs silent: every call still works and keeps the same bookkeeping (a voice
// plays for its clip's length of real time) but nothing is heard. A scene service.
#pragma once

#include <SDL_audio.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{

class AudioClip;
class OutputLimiter;
class StreamVoice;

// One clip playing on one mixer channel. A voice goes stale once it ends and its channel
// is reused, so an old handle can never stop another source's sound.
struct AudioVoice
{
    int Channel = -1;
    std::uint32_t Generation = 0;

    bool Valid() const { return Channel >= 0; }
};

// The output format every clip is converted to.
struct AudioFormat
{
    int SampleRate = 44100; // Hz
    SDL_AudioFormat Format = AUDIO_F32SYS;
    int Channels = 2;   // 1 mono, 2 stereo
    bool Silent = true; // nothing reaches a device: clips keep no samples
};

class AudioDevice
{
public:
    static constexpr int CHANNELS = 32;          // voices mixed at once
    static constexpr int PREFERRED_RATE = 44100; // Hz asked of the device; it may choose its own

    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the mixer, stereo, at 44.1 kHz or the device's own rate. With headless true,
    // or when the device cannot be opened (one log line with SDL's reason), it runs
    // silent. Returns true when sound is audible. Create clips after this call.
    bool Open(bool headless);
    // Stops every voice and closes the mixer; the device is silent afterwards.
    void Close();
    bool IsSilent() const { return m_format.Silent; }
    const AudioFormat& Format() const { return m_format; }
    // Output rate in Hz: the rate to synthesise clips at so that none needs resampling.
    int SampleRate() const { return m_format.SampleRate; }

    // Silences (or restores) everything at once, on top of each voice's volume.
    void Mute(bool muted);
    bool IsMuted() const { return m_muted; }

    // Starts a clip on a free channel at a volume of 0..1, once or looping until stopped.
    // An invalid voice when every channel is busy or the clip is empty (the sound is
    // dropped, as a mixer full of sounds would drop it). One streamed clip plays at a
    // time: starting another ends the voice of the first.
    AudioVoice Play(const AudioClip& clip, bool loop, float volume);
    // These do nothing for a stale or invalid voice.
    void Stop(AudioVoice voice);
    void Pause(AudioVoice voice);
    void Resume(AudioVoice voice);
    void SetVolume(AudioVoice voice, float volume); // 0..1
    // Playing or paused: the voice still holds its channel.
    bool IsActive(AudioVoice voice) const;
    bool IsPaused(AudioVoice voice) const;
    // Channels holding a playing or paused voice.
    int ActiveVoices() const;
    // The volume (0..1) of the voice on a channel (0..CHANNELS-1); 0 when it is free.
    float ChannelVolume(int channel) const;

    // Per-frame work, for the loop's audio phase: `seconds` of real time since the last
    // call (Time::UnscaledDeltaTime()). A silent device ends its finished voices here; an
    // open one renders the streamed clip ahead of the mixer.
    void Update(float seconds);

private:
    struct Channel
    {
        std::uint32_t Generation = 0;
        bool Busy = false; // silent mode: the voice has not ended
        bool Paused = false;
        bool Loop = false;
        bool Streamed = false; // the voice plays through m_stream, not a mixer channel
        float Volume = 0.0f;
        double Remaining = 0.0; // silent mode: seconds left of a one-shot
    };

    static void SDLCALL _limit(void* limiter, Uint8* stream, int bytes);
    static void SDLCALL _mixStream(void* voice, Uint8* stream, int bytes);
    void _startStream(const AudioClip& clip, bool loop, float volume);
    void _stopStream();
    bool _owns(AudioVoice voice) const;
    bool _channelActive(int channel) const;

    AudioFormat m_format;
    std::unique_ptr<OutputLimiter> m_limiter; // used by the mixer's thread while open
    std::unique_ptr<StreamVoice> m_stream;    // the streamed clip's voice; made when open
    std::uint32_t m_underrunsLogged = 0;      // of m_stream's, so that each gap logs once
    std::vector<Channel> m_channels = std::vector<Channel>(CHANNELS);
    bool m_mixerOpen = false;
    bool m_muted = false;
};

} // namespace engine
