// The voice that plays a SampleStream: the game's thread renders the stream ahead into a
// short ring and the mixer's thread takes it from there, the two meeting only at two
// atomic positions, so the mixer never waits, locks or allocates. The game's thread tops
// the ring up each frame; RING_SECONDS of sound ahead cover a slow frame or a scene
// being built. The mixer finding the ring empty is an underrun: a gap in the sound.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{

class SampleStream;

class StreamVoice
{
public:
    static constexpr float RING_SECONDS = 1.5f; // of sound rendered ahead
    // Rendered at most per Start or Fill: a song starting, or a ring emptied by a stall,
    // fills over a few frames instead of stalling one (rendering a second of music takes
    // about 20 ms). Six frames' worth at 60 Hz, so the ring still grows each frame.
    static constexpr float FILL_SECONDS = 0.1f;

    explicit StreamVoice(int sampleRate);

    // --- the game's thread. Start and Stop only while the mixer does not call Mix (the
    // device takes its hook away first).
    // Plays stream from its first frame, once or looping until stopped; FILL_SECONDS of it
    // are in the ring before this returns.
    void Start(std::shared_ptr<SampleStream> stream, bool loop);
    void Stop();
    // Renders the stream into the ring, at most FILL_SECONDS of it, until the ring is full
    // (or a one-shot stream ends).
    void Fill();
    // The mixer's volume, 0..128 (MIX_MAX_VOLUME), combined as the mixer combines a
    // channel's volume with the master volume.
    void SetVolume(int volume) { m_volume.store(volume, std::memory_order_relaxed); }
    void SetMasterVolume(int volume) { m_master.store(volume, std::memory_order_relaxed); }
    void SetPaused(bool paused) { m_paused.store(paused, std::memory_order_relaxed); }
    // Started and not stopped; a one-shot stream ends once its last frame has been mixed.
    bool IsPlaying() const;
    // Times the mixer found the ring empty while the stream had more to give.
    std::uint32_t Underruns() const { return m_underruns.load(std::memory_order_relaxed); }
    // Frames rendered ahead, waiting for the mixer.
    std::size_t BufferedFrames() const;

    // --- the mixer's thread.
    // Adds the next bytes / 8 frames at the voice's volume into a float stereo stream, as
    // the mixer adds a channel; paused, it adds and takes nothing.
    void Mix(unsigned char* stream, int bytes);

private:
    std::vector<float> m_ring;             // stereo frames, 2 values each
    std::size_t m_fillValues = 0;          // values rendered at most per Fill
    std::atomic<std::size_t> m_written{0}; // values ever written (the game's thread moves it)
    std::atomic<std::size_t> m_read{0};    // values ever read (the mixer's thread moves it)
    std::shared_ptr<SampleStream> m_stream;
    bool m_loop = false;
    std::atomic<bool> m_ended{true}; // the stream has nothing more to write
    std::atomic<bool> m_paused{false};
    std::atomic<int> m_volume{0};
    std::atomic<int> m_master{0};
    std::atomic<std::uint32_t> m_underruns{0};
};

} // namespace engine
