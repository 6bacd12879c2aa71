// PCM audio as float samples, nominally in -1..1: mono, or stereo interleaved left then
// right, at a sample rate. The synthesiser writes these and an AudioClip is made from one.
#pragma once

#include <cstddef>
#include <vector>

namespace engine
{

struct SampleBuffer
{
    int SampleRate = 44100;     // frames per second
    int Channels = 1;           // 1 mono, 2 stereo
    std::vector<float> Samples; // Frames() × Channels values

    std::size_t Frames() const
    {
        return Channels > 0 ? Samples.size() / static_cast<std::size_t>(Channels) : 0;
    }
    // Length in seconds.
    float Seconds() const { return SampleRate > 0 ? static_cast<float>(Frames()) / SampleRate : 0.0f; }
};

} // namespace engine
