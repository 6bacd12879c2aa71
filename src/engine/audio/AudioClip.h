// A sound ready to play: PCM samples converted once to the output device's exact format
// and kept alive, with the mixer's chunk, for as long as the clip lives; or, for a sound
// too long to hold whole, a stream that makes its samples as it plays. Clips are shared
// by handle (std::shared_ptr); freeing one halts any channel still playing its chunk.
#pragma once

#include "engine/audio/SampleBuffer.h"

#include <cstddef>
#include <memory>
#include <vector>

struct Mix_Chunk;

namespace engine
{

class AudioDevice;
class SampleStream;

class AudioClip
{
public:
    // Converts pcm (any rate, mono or stereo) into the device's format. On a silent
    // device, or when conversion fails (logged, one line), the clip holds no samples but
    // keeps its length. Create clips after AudioDevice::Open.
    static std::shared_ptr<AudioClip> Create(const AudioDevice& device, const SampleBuffer& pcm);
    // The same, taking pcm's samples as they are, without a copy, when they are already in
    // the device's format (its rate and layout): a long clip is then held once, not twice.
    static std::shared_ptr<AudioClip> Create(const AudioDevice& device, SampleBuffer&& pcm);
    // A clip of `frames` at sampleRate with no samples: what a silent device keeps, for
    // when making the samples first would be wasted work.
    static std::shared_ptr<AudioClip> CreateSilent(int sampleRate, std::size_t frames);
    // A clip played from a stream made in the device's format (SampleStream), of the
    // stream's length. On a silent device the clip is silent and drops the stream.
    static std::shared_ptr<AudioClip> CreateStreamed(const AudioDevice& device,
                                                     std::shared_ptr<SampleStream> stream);

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();

    // Length in seconds: the source frames over the source rate.
    float Length() const { return m_length; }
    std::size_t Frames() const { return m_frames; }
    // The mixer's chunk; null when the clip is silent or streamed.
    Mix_Chunk* Chunk() const { return m_chunk; }
    // The stream a streamed clip plays; null otherwise.
    const std::shared_ptr<SampleStream>& Stream() const { return m_stream; }

private:
    AudioClip() = default;
    void _makeChunk(); // the mixer's chunk over m_data

    std::vector<float> m_data; // device-format samples (float) the chunk points into
    Mix_Chunk* m_chunk = nullptr;
    std::shared_ptr<SampleStream> m_stream;
    std::size_t m_frames = 0;
    float m_length = 0.0f;
};

} // namespace engine
