#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SampleStream.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine
{
namespace
{
// The mixer's format is float (only the rate may differ from what was asked).
bool _inDeviceFormat(const AudioFormat& out, const SampleBuffer& pcm)
{
    return pcm.SampleRate == out.SampleRate && pcm.Channels == out.Channels && out.Format == AUDIO_F32SYS;
}
} // namespace

std::shared_ptr<AudioClip> AudioClip::Create(const AudioDevice& device, const SampleBuffer& pcm)
{
    const AudioFormat& out = device.Format();
    if (!out.Silent && _inDeviceFormat(out, pcm))
        return Create(device, SampleBuffer(pcm));
    std::shared_ptr<AudioClip> clip = CreateSilent(pcm.SampleRate, pcm.Frames());
    if (out.Silent || clip->m_frames == 0)
        return clip;

    // The resampler holds back its last few hundred frames even after a flush, so the
    // samples go in followed by silence and the output is cut to the exact length.
    constexpr std::size_t M_RESAMPLER_PADDING = 4096; // source frames
    const std::size_t frameBytes = SDL_AUDIO_BITSIZE(out.Format) / 8 * static_cast<std::size_t>(out.Channels);
    const std::size_t outFrames = static_cast<std::size_t>(
        std::llround(static_cast<double>(clip->m_frames) * out.SampleRate / pcm.SampleRate));
    const std::vector<float> padding(M_RESAMPLER_PADDING * static_cast<std::size_t>(pcm.Channels), 0.0f);
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(pcm.Channels), pcm.SampleRate, out.Format,
                           static_cast<Uint8>(out.Channels), out.SampleRate);
    const auto put = [stream](const std::vector<float>& samples) {
        return SDL_AudioStreamPut(stream, samples.data(), static_cast<int>(samples.size() * sizeof(float))) ==
               0;
    };
    if (!stream || !put(pcm.Samples) || !put(padding) || SDL_AudioStreamFlush(stream) < 0)
    {
        Log::Error(std::string("AudioClip: cannot convert a clip to the device format, it stays silent: ") +
                   SDL_GetError());
        SDL_FreeAudioStream(stream);
        return clip;
    }
    const std::size_t bytes = std::max<std::size_t>(
        static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)), outFrames * frameBytes);
    clip->m_data.resize((bytes + sizeof(float) - 1) / sizeof(float));
    const int got = SDL_AudioStreamGet(stream, clip->m_data.data(), static_cast<int>(bytes));
    SDL_FreeAudioStream(stream);
    if (got < 0)
    {
        Log::Error(std::string("AudioClip: cannot read a converted clip, it stays silent: ") +
                   SDL_GetError());
        clip->m_data.clear();
        return clip;
    }
    // Anything the stream left unfilled is already silence.
    clip->m_data.resize(outFrames * static_cast<std::size_t>(out.Channels));
    clip->_makeChunk();
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(const AudioDevice& device, SampleBuffer&& pcm)
{
    const AudioFormat& out = device.Format();
    if (out.Silent || !_inDeviceFormat(out, pcm))
        return Create(device, static_cast<const SampleBuffer&>(pcm));
    std::shared_ptr<AudioClip> clip = CreateSilent(pcm.SampleRate, pcm.Frames());
    clip->m_data = std::move(pcm.Samples);
    clip->m_data.resize(clip->m_frames * static_cast<std::size_t>(out.Channels)); // whole frames only
    clip->_makeChunk();
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateSilent(int sampleRate, std::size_t frames)
{
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_frames = frames;
    clip->m_length = sampleRate > 0 ? static_cast<float>(frames) / static_cast<float>(sampleRate) : 0.0f;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateStreamed(const AudioDevice& device,
                                                     std::shared_ptr<SampleStream> stream)
{
    std::shared_ptr<AudioClip> clip = CreateSilent(device.SampleRate(), stream ? stream->Frames() : 0);
    if (!device.IsSilent())
        clip->m_stream = std::move(stream);
    return clip;
}

void AudioClip::_makeChunk()
{
    // The chunk borrows the buffer; the clip keeps both and frees the chunk first.
    if (!m_data.empty())
        m_chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(m_data.data()),
                                    static_cast<Uint32>(m_data.size() * sizeof(float)));
}

AudioClip::~AudioClip()
{
    // Halts any channel still playing this chunk before its samples go.
    if (m_chunk)
        Mix_FreeChunk(m_chunk);
}

} // namespace engine
