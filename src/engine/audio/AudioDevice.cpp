/*
 * Plays clips through SDL's mixer, or only keeps time for them when no mixer is open. Play picks a
 * channel record and returns a voice, the record's index with its generation, which the other
 * calls check before touching that record. Clips with a chunk play on the mixer channel of the
 * same index, while a streamed clip goes through the music hook, one at a time. The limiter and
 * the stream voice are called from the mixer's thread, so their hooks come off before they are
 * freed. Update must run once per frame, to top up the stream or to count silent sounds down.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/AlsaChatter.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/OutputLimiter.h"
#include "engine/audio/StreamVoice.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

namespace engine
{
namespace
{
constexpr int M_CHUNK_FRAMES = 1024; // mixer buffer: about 23 ms at 44.1 kHz

int _mixVolume(float volume)
{
    // Clamped first, so 1.5 gives 128, SDL's full volume; 0.5 gives 64, and anything under 1/256
    // rounds to 0.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
} // namespace

AudioDevice::AudioDevice() = default;

AudioDevice::~AudioDevice()
{
    Close();
}

// False still leaves a usable device: Play hands out voices as usual and Update ends them when
// their length has passed.
bool AudioDevice::Open(bool headless)
{
    assert(!m_mixerOpen && "AudioDevice::Open called twice");
    m_format = AudioFormat{};
    if (headless)
    {
        Log::Info("Audio: headless, running silent");
        return false;
    }
    SilenceAlsaChatter(); // a missing device is said in one line below
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0)
    {
        Log::Warning(std::string("Audio: no audio subsystem, running silent: ") + SDL_GetError());
        return false;
    }
    // Float mixing does not clamp the sum, which leaves the limiter something to limit;
    // SDL converts to whatever the hardware takes afterwards.
    if (Mix_OpenAudioDevice(PREFERRED_RATE, AUDIO_F32SYS, 2, M_CHUNK_FRAMES, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) < 0)
    {
        Log::Warning(std::string("Audio: cannot open the audio device, running silent: ") + Mix_GetError());
        // Balances the SDL_InitSubSystem above, since Close returns early when the mixer is not
        // open and would never undo it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    assert(format == AUDIO_F32SYS && channels == 2 && "only the rate may differ from what was asked");
    // One mixer channel per record, so an index into m_channels is also the mixer's channel
    // number.
    Mix_AllocateChannels(CHANNELS);
    // A Mute made before Open was only remembered in m_muted and takes effect here. The mixer's
    // master volume does not reach hooked music, so the stream is given its own below.
    Mix_MasterVolume(m_muted ? 0 : MIX_MAX_VOLUME);
    m_limiter = std::make_unique<OutputLimiter>(rate);
    Mix_SetPostMix(&AudioDevice::_limit, m_limiter.get());
    m_stream = std::make_unique<StreamVoice>(rate);
    m_stream->SetMasterVolume(m_muted ? 0 : MIX_MAX_VOLUME);
    m_format = AudioFormat{rate, format, channels, false};
    m_mixerOpen = true;
    Log::Info("Audio: " + std::to_string(rate) + " Hz, " + std::to_string(channels) + " channels, driver " +
              SDL_GetCurrentAudioDriver());
    return true;
}

void AudioDevice::Close()
{
    // Moving each generation on makes the voices handed out so far stale, even on a silent device:
    // a voice of generation 5 no longer matches a record now at 6.
    for (Channel& channel : m_channels)
        channel = Channel{channel.Generation + 1};
    if (!m_mixerOpen)
        return;
    Mix_HaltChannel(-1);
    // The hook goes before the stream voice it points to, and the post-mix callback before the
    // limiter, or the mixer's thread could call into freed memory.
    Mix_HookMusic(nullptr, nullptr);
    m_stream.reset();
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    m_limiter.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_mixerOpen = false;
    m_format = AudioFormat{};
}

void AudioDevice::Mute(bool muted)
{
    m_muted = muted;
    if (!m_mixerOpen)
        return;
    Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
    m_stream->SetMasterVolume(muted ? 0 : MIX_MAX_VOLUME);
}

AudioVoice AudioDevice::Play(const AudioClip& clip, bool loop, float volume)
{
    if (clip.Frames() == 0)
        return {};
    // Clearing the old stream's record also frees a channel for the search below. Its Streamed
    // flag outlives the sound, so it has to go even when that stream has ended: otherwise a late
    // Stop or SetVolume through the old voice would act on the new stream.
    if (clip.Stream())
        for (Channel& channel : m_channels)
            if (channel.Streamed)
                channel = Channel{channel.Generation}; // its stream gives way to this one
    int free = 0;
    // Takes the first idle channel. When all are active the new sound is dropped and none is cut
    // off.
    while (free < CHANNELS && _channelActive(free))
        ++free;
    if (free == CHANNELS)
        return {};
    bool streamed = false;
    if (m_mixerOpen)
    {
        // A clip made before the device opened has no chunk: it plays silently.
        if (clip.Stream())
        {
            _startStream(clip, loop, volume);
            streamed = true;
        }
        else if (clip.Chunk())
        {
            // The volume is set before the start so that no buffer mixes at the old one.
            Mix_Volume(free, _mixVolume(volume));
            // The mixer counts extra plays: -1 repeats without end, 0 plays once. A failure
            // returns before the record changes.
            if (Mix_PlayChannel(free, clip.Chunk(), loop ? -1 : 0) < 0)
                return {};
        }
    }
    Channel& channel = m_channels[static_cast<std::size_t>(free)];
    // Outdates earlier voices of this channel: with the record at 7, the new voice gets 8 and one
    // still holding 7 is ignored.
    channel.Generation++;
    channel.Busy = true;
    channel.Paused = false;
    channel.Loop = loop;
    channel.Streamed = streamed;
    channel.Volume = std::clamp(volume, 0.0f, 1.0f);
    channel.Remaining = clip.Length();
    return {free, channel.Generation};
}

void AudioDevice::Stop(AudioVoice voice)
{
    // Ownership is enough here, so stopping a voice whose sound has already ended does no harm.
    if (!_owns(voice))
        return;
    Channel& channel = m_channels[static_cast<std::size_t>(voice.Channel)];
    channel.Busy = false;
    if (channel.Streamed)
        _stopStream();
    else if (m_mixerOpen)
        Mix_HaltChannel(voice.Channel);
}

void AudioDevice::Pause(AudioVoice voice)
{
    if (!IsActive(voice))
        return;
    Channel& channel = m_channels[static_cast<std::size_t>(voice.Channel)];
    channel.Paused = true;
    // Streamed is set only while the mixer is open and Close clears it, so m_stream exists here.
    if (channel.Streamed)
        m_stream->SetPaused(true);
    else if (m_mixerOpen)
        Mix_Pause(voice.Channel);
}

void AudioDevice::Resume(AudioVoice voice)
{
    if (!IsActive(voice))
        return;
    Channel& channel = m_channels[static_cast<std::size_t>(voice.Channel)];
    channel.Paused = false;
    if (channel.Streamed)
        m_stream->SetPaused(false);
    else if (m_mixerOpen)
        Mix_Resume(voice.Channel);
}

void AudioDevice::SetVolume(AudioVoice voice, float volume)
{
    if (!_owns(voice))
        return;
    Channel& channel = m_channels[static_cast<std::size_t>(voice.Channel)];
    channel.Volume = std::clamp(volume, 0.0f, 1.0f);
    if (channel.Streamed)
        m_stream->SetVolume(_mixVolume(volume));
    else if (m_mixerOpen)
        Mix_Volume(voice.Channel, _mixVolume(volume));
}

bool AudioDevice::IsActive(AudioVoice voice) const
{
    return _owns(voice) && _channelActive(voice.Channel);
}

bool AudioDevice::IsPaused(AudioVoice voice) const
{
    return IsActive(voice) && m_channels[static_cast<std::size_t>(voice.Channel)].Paused;
}

int AudioDevice::ActiveVoices() const
{
    int count = 0;
    for (int i = 0; i < CHANNELS; ++i)
        count += _channelActive(i) ? 1 : 0;
    return count;
}

float AudioDevice::ChannelVolume(int channel) const
{
    assert(channel >= 0 && channel < CHANNELS && "no such mixer channel");
    return _channelActive(channel) ? m_channels[static_cast<std::size_t>(channel)].Volume : 0.0f;
}

void AudioDevice::Update(float seconds)
{
    if (m_mixerOpen)
    {
        // The mixer ends its own voices; the stream is topped up for it.
        m_stream->Fill();
        // Warns only when the count has grown: going from 2 to 3 logs once, and staying at 3 logs
        // nothing more.
        if (const std::uint32_t underruns = m_stream->Underruns(); underruns > m_underrunsLogged)
            Log::Warning("Audio: the music ran out of rendered sound " + std::to_string(underruns) +
                         " times: a frame took longer than the sound rendered ahead");
        m_underrunsLogged = m_stream->Underruns();
        return;
    }
    for (Channel& channel : m_channels)
    {
        // Loops last until stopped, and a paused sound keeps its remaining time. A one-shot of 0.5
        // s updated by 0.2 s a frame ends on the third update.
        if (!channel.Busy || channel.Paused || channel.Loop)
            continue;
        channel.Remaining -= seconds;
        if (channel.Remaining <= 0.0)
            channel.Busy = false;
    }
}

void SDLCALL AudioDevice::_limit(void* limiter, Uint8* stream, int bytes)
{
    // The mixer's format is float stereo (only the rate may differ from what was asked).
    constexpr std::size_t M_FRAME_BYTES = 2 * sizeof(float);
    // The limiter wants frames, not bytes: 8192 bytes are 1024 stereo frames of 8 bytes.
    static_cast<OutputLimiter*>(limiter)->Process(reinterpret_cast<float*>(stream),
                                                  static_cast<std::size_t>(bytes) / M_FRAME_BYTES, 2);
}

void SDLCALL AudioDevice::_mixStream(void* voice, Uint8* stream, int bytes)
{
    static_cast<StreamVoice*>(voice)->Mix(stream, bytes);
}

void AudioDevice::_startStream(const AudioClip& clip, bool loop, float volume)
{
    // Without the hook the mixer does not touch the voice, so it can be restarted safely.
    _stopStream();
    m_stream->SetVolume(_mixVolume(volume));
    m_stream->Start(clip.Stream(), loop);
    // Hooked last, so the mixer's thread first sees the voice with its volume and clip in place.
    Mix_HookMusic(&AudioDevice::_mixStream, m_stream.get());
}

void AudioDevice::_stopStream()
{
    // Taking the hook away waits for a mix in progress to finish.
    Mix_HookMusic(nullptr, nullptr);
    m_stream->Stop();
    m_underrunsLogged = 0;
}

bool AudioDevice::_owns(AudioVoice voice) const
{
    // The range check comes first because it guards the index into m_channels.
    return voice.Channel >= 0 && voice.Channel < CHANNELS &&
           m_channels[static_cast<std::size_t>(voice.Channel)].Generation == voice.Generation;
}

bool AudioDevice::_channelActive(int channel) const
{
    const Channel& record = m_channels[static_cast<std::size_t>(channel)];
    if (!record.Busy)
        return false;
    // With a mixer, a one-shot ends on the mixer thread: ask it.
    if (!m_mixerOpen)
        return true;
    // Busy stays set after a sound ends by itself, so the mixer or stream has the last word.
    // Mix_Playing also counts paused channels, which keeps a paused chunk's channel from being
    // reused.
    return record.Streamed ? m_stream->IsPlaying() : Mix_Playing(channel) != 0;
}

} // namespace engine
