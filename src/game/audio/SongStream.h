// A music loop made as it plays: the parts of a SongPlan rendered a few hundred frames at
// a time, each note, filter and echo carrying on from where the last piece stopped, with
// the very samples MusicLoops renders whole. What rings past the loop's end is folded onto
// its start and the level set as the whole loop would set it, so making the stream renders
// the loop once to learn both; after that it holds only that folded start (the loop's
// tail, about two seconds) and what is sounding.
#pragma once

#include "game/audio/SongPlan.h"

#include "engine/audio/EchoLine.h"
#include "engine/audio/NoteVoice.h"
#include "engine/audio/SampleStream.h"
#include "engine/audio/Synth.h"
#include "engine/audio/TwoPoleFilter.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace game
{

class SongStream final : public engine::SampleStream
{
public:
    explicit SongStream(SongPlan plan);
    SongStream(const SongStream&) = delete;
    SongStream& operator=(const SongStream&) = delete;

    std::size_t Frames() const override { return m_loopFrames; }
    void Restart() override;
    std::size_t Read(float* out, std::size_t frames) override;

private:
    static constexpr std::size_t M_PIECE = 512; // frames rendered at a time

    struct SoundingNote
    {
        std::size_t First; // frame of its start
        engine::NoteVoice Voice;
    };
    struct SoundingHit
    {
        std::size_t First;
        const DrumHit* Hit;
    };
    // Where one part's rendering has got to.
    struct PartPlayer
    {
        const SongPart* Part;
        std::size_t Frames;       // of the part's buffer rendered whole
        std::size_t NextNote = 0; // the first note not yet started
        std::size_t NextHit = 0;
        std::vector<SoundingNote> Notes{}; // in the order composed, as rendered whole
        std::vector<SoundingHit> Hits{};
        std::optional<engine::TwoPoleFilter> Filter{};
        std::optional<engine::EchoLine> Echo{};
    };

    // The mixed parts, before the fold and the level, for the next `frames` (≤ M_PIECE)
    // from m_position, which it moves on.
    void _mix(float* out, std::size_t frames);
    void _renderPart(PartPlayer& player, std::size_t frames);
    void _survey();
    void _finish(float* samples, std::size_t count) const;

    SongPlan m_plan;
    engine::Synth m_synth;
    std::vector<PartPlayer> m_players;
    std::vector<float> m_part; // one part's piece: M_PIECE frames of up to 2 values
    std::size_t m_loopFrames;
    std::size_t m_mixFrames;          // the mix rendered whole: the loop and its tail
    std::vector<float> m_foldedStart; // the loop's first frames with the tail added on
    std::size_t m_position = 0;       // frame of the mix rendered next
    float m_toFullScale = 1.0f;       // the first normalisation's gain
    float m_toPeak = 1.0f;            // the last one's, after the saturation
};

} // namespace game
