/*
 * Carries rendered stereo floats from the game's thread to the mixer's through a fixed ring. Start
 * zeroes the positions and renders the first part, Fill appends at the write position, and Mix
 * adds from the read position into the mixer's buffer. Between one Start and the next Start or
 * Stop both positions only grow: their difference is the sound waiting, and their remainder by the
 * ring's size is the place in it. Each side publishes its position only once it has finished with
 * the values.
 */
#include "engine/audio/StreamVoice.h"

#include "engine/audio/SampleStream.h"

#include <SDL_audio.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine
{
namespace
{
constexpr std::size_t M_CHANNELS = 2; // the mixer's layout: stereo
}

// Frames are rounded before being doubled, so both sizes hold whole stereo frames: at 44100 Hz the
// ring has 66150 frames (132300 values) and one Fill adds at most 4410 (8820 values).
StreamVoice::StreamVoice(int sampleRate)
    : m_ring(static_cast<std::size_t>(std::lround(RING_SECONDS * static_cast<float>(sampleRate))) *
                 M_CHANNELS,
             0.0f),
      m_fillValues(static_cast<std::size_t>(std::lround(FILL_SECONDS * static_cast<float>(sampleRate))) *
                   M_CHANNELS)
{
    assert(sampleRate > 0 && "a stream voice needs the device's rate");
}

void StreamVoice::Start(std::shared_ptr<SampleStream> stream, bool loop)
{
    m_stream = std::move(stream);
    m_loop = loop;
    m_read.store(0, std::memory_order_relaxed);
    m_written.store(0, std::memory_order_relaxed);
    m_paused.store(false, std::memory_order_relaxed);
    m_underruns.store(0, std::memory_order_relaxed);
    // Without a stream the voice begins ended, so the Fill below does nothing.
    m_ended.store(!m_stream, std::memory_order_relaxed);
    if (m_stream)
        m_stream->Restart();
    Fill();
}

void StreamVoice::Stop()
{
    m_stream.reset();
    m_ended.store(true, std::memory_order_relaxed);
    m_read.store(0, std::memory_order_relaxed);
    m_written.store(0, std::memory_order_relaxed);
}

void StreamVoice::Fill()
{
    if (!m_stream || m_ended.load(std::memory_order_relaxed))
        return;
    const std::size_t size = m_ring.size();
    std::size_t written = m_written.load(std::memory_order_relaxed);
    const std::size_t limit = written + m_fillValues;
    for (;;)
    {
        // The acquire pairs with Mix's release of m_read, so a slot is overwritten only after Mix
        // has finished with it.
        const std::size_t space =
            std::min(size - (written - m_read.load(std::memory_order_acquire)), limit - written);
        const std::size_t at = written % size;
        const std::size_t frames = std::min(space, size - at) / M_CHANNELS;
        if (frames == 0)
            return;
        const std::size_t got = m_stream->Read(&m_ring[at], frames);
        written += got * M_CHANNELS;
        m_written.store(written, std::memory_order_release);
        if (got == frames)
            continue;
        // The end of a pass: round again, or that was the last of it.
        if (!m_loop || m_stream->Frames() == 0)
        {
            // Stored after m_written, so a thread that sees the end by acquire also sees the last
            // values.
            m_ended.store(true, std::memory_order_release);
            return;
        }
        m_stream->Restart();
    }
}

bool StreamVoice::IsPlaying() const
{
    return m_stream && !(m_ended.load(std::memory_order_acquire) && BufferedFrames() == 0);
}

std::size_t StreamVoice::BufferedFrames() const
{
    return (m_written.load(std::memory_order_acquire) - m_read.load(std::memory_order_acquire)) / M_CHANNELS;
}

void StreamVoice::Mix(unsigned char* stream, int bytes)
{
    if (m_paused.load(std::memory_order_relaxed))
        return;
    const bool ended = m_ended.load(std::memory_order_acquire);
    const std::size_t read = m_read.load(std::memory_order_relaxed);
    const std::size_t buffered = m_written.load(std::memory_order_acquire) - read;
    const std::size_t wanted = static_cast<std::size_t>(bytes) / sizeof(float) / M_CHANNELS * M_CHANNELS;
    const std::size_t take = std::min(wanted, buffered);
    // A partial shortfall counts too, once per call.
    if (take < wanted && !ended)
        m_underruns.fetch_add(1, std::memory_order_relaxed);
    // The volume the mixer gives a channel: its own times the master volume.
    const int volume = m_master.load(std::memory_order_relaxed) *
                       (m_volume.load(std::memory_order_relaxed) * MIX_MAX_VOLUME) /
                       (MIX_MAX_VOLUME * MIX_MAX_VOLUME);
    // A take that crosses the ring's end is mixed in two parts: with 132300 values, 1024 taken
    // from 132000 are 300 at the end and 724 from the front.
    const std::size_t at = read % m_ring.size();
    const std::size_t first = std::min(take, m_ring.size() - at);
    const auto mix = [volume](unsigned char* into, const float* from, std::size_t values) {
        if (values > 0)
            SDL_MixAudioFormat(into, reinterpret_cast<const Uint8*>(from), AUDIO_F32SYS,
                               static_cast<Uint32>(values * sizeof(float)), volume);
    };
    mix(stream, &m_ring[at], first);
    mix(stream + first * sizeof(float), m_ring.data(), take - first);
    m_read.store(read + take, std::memory_order_release);
}

} // namespace engine
