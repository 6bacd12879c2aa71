#include "game/audio/SongStream.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace game
{
namespace
{
// The soft clip in float arithmetic is not quite monotonic: two neighbouring inputs can
// swap by an ulp. Its slope near full scale is far steeper than that, though, so the
// loudest saturated sample is one of those within this fraction of the loudest sample.
constexpr float M_NEAR_PEAK = 1e-3f;

// The loudest sample of a loop, and every sample close enough to it to be the loudest
// once saturated.
class LevelSurvey
{
public:
    void Add(float sample)
    {
        const float level = std::fabs(sample);
        if (level < m_peak * (1.0f - M_NEAR_PEAK))
            return;
        m_nearPeak.push_back(level);
        if (level > m_peak)
        {
            m_peak = level;
            std::erase_if(m_nearPeak, [this](float near) { return near < m_peak * (1.0f - M_NEAR_PEAK); });
        }
    }
    float Peak() const { return m_peak; }
    // The loudest of the samples near the peak, scaled by gain and saturated at drive.
    float SaturatedPeak(float gain, float drive) const
    {
        float peak = 0.0f;
        for (float level : m_nearPeak)
            peak = std::max(peak, std::fabs(engine::Synth::Saturated(level * gain, drive)));
        return peak;
    }

private:
    float m_peak = 0.0f;
    std::vector<float> m_nearPeak;
};

// The gain Synth::Normalise gives a buffer peaking at `current`, to reach `peak`.
float _normalising(float current, float peak)
{
    return current > 0.0f ? std::clamp(peak, 0.0f, 1.0f) / current : 1.0f;
}
} // namespace

SongStream::SongStream(SongPlan plan)
    : m_plan(std::move(plan)), m_synth(m_plan.SampleRate), m_part(M_PIECE * 2, 0.0f),
      m_loopFrames(m_synth.Frames(m_plan.LoopSeconds)), m_mixFrames(m_loopFrames)
{
    assert(!m_plan.Parts.empty() && m_plan.Parts.front().Channels == 2 &&
           "a song is mixed onto a stereo part");
    for (const SongPart& part : m_plan.Parts)
        m_mixFrames = std::max(m_mixFrames, m_plan.PartFrames(part));
    assert(m_mixFrames - m_loopFrames <= m_loopFrames && "a loop's tail is shorter than the loop");
    _survey();
    Restart();
}

void SongStream::Restart()
{
    m_position = 0;
    if (!m_players.empty())
    {
        // A loop starting again: every part from its start, in the memory it already has.
        for (PartPlayer& player : m_players)
        {
            player.NextNote = 0;
            player.NextHit = 0;
            player.Notes.clear();
            player.Hits.clear();
            if (player.Filter)
            {
                player.Filter.emplace(engine::FilterMode::LOW, m_plan.SampleRate, player.Part->Channels);
                player.Filter->SetCutoff(player.Part->LowPassHz);
            }
            if (player.Echo)
                player.Echo->Clear();
        }
        return;
    }
    for (const SongPart& part : m_plan.Parts)
    {
        PartPlayer& player = m_players.emplace_back(PartPlayer{&part, m_plan.PartFrames(part)});
        if (part.LowPassHz > 0.0f)
        {
            player.Filter.emplace(engine::FilterMode::LOW, m_plan.SampleRate, part.Channels);
            player.Filter->SetCutoff(part.LowPassHz);
        }
        // Synth::Echo leaves a buffer no longer than the delay as it is.
        if (part.EchoSeconds > 0.0f &&
            player.Echo
                    .emplace(m_plan.SampleRate, part.Channels, part.EchoSeconds, part.EchoFeedback,
                             part.EchoMix)
                    .DelaySamples() >= player.Frames * static_cast<std::size_t>(part.Channels))
            player.Echo.reset();
    }
}

std::size_t SongStream::Read(float* out, std::size_t frames)
{
    const std::size_t count = std::min(frames, m_loopFrames - m_position);
    const std::size_t foldedFrames = m_foldedStart.size() / 2;
    for (std::size_t done = 0; done < count;)
    {
        const std::size_t piece = std::min(M_PIECE, count - done);
        float* samples = out + done * 2;
        const std::size_t from = m_position;
        _mix(samples, piece);
        // The loop's first frames sound with its tail folded onto them.
        if (from < foldedFrames)
            std::copy(m_foldedStart.begin() + static_cast<std::ptrdiff_t>(from * 2),
                      m_foldedStart.begin() +
                          static_cast<std::ptrdiff_t>(std::min(from + piece, foldedFrames) * 2),
                      samples);
        _finish(samples, piece * 2);
        done += piece;
    }
    return count;
}

void SongStream::_mix(float* out, std::size_t frames)
{
    std::fill_n(out, frames * 2, 0.0f);
    for (std::size_t p = 0; p < m_players.size(); ++p)
    {
        PartPlayer& player = m_players[p];
        if (m_position >= player.Frames)
            continue;
        const std::size_t count = std::min(frames, player.Frames - m_position);
        _renderPart(player, count);
        if (p == 0)
            std::copy_n(m_part.data(), count * 2, out);
        else
            engine::Synth::MixFrames(out, 2, m_part.data(), player.Part->Channels, count, 1.0f,
                                     player.Part->Pan);
    }
    m_position += frames;
}

void SongStream::_renderPart(PartPlayer& player, std::size_t frames)
{
    const SongPart& part = *player.Part;
    const std::size_t channels = static_cast<std::size_t>(part.Channels);
    const std::size_t end = m_position + frames;
    float* samples = m_part.data();
    std::fill_n(samples, frames * channels, 0.0f);

    // Notes and hits are added in the order composed, as rendering the part whole adds them.
    for (; player.NextNote < part.Notes.size(); ++player.NextNote)
    {
        const PlacedNote& note = part.Notes[player.NextNote];
        const std::size_t first = m_synth.Frames(note.Start);
        if (first >= end)
            break;
        player.Notes.push_back({first, engine::NoteVoice(m_synth, note.Tone, part.Channels)});
    }
    for (SoundingNote& note : player.Notes)
    {
        const std::size_t from = std::max(note.First, m_position);
        note.Voice.AddTo(samples + (from - m_position) * channels, end - from);
    }
    std::erase_if(player.Notes, [](const SoundingNote& note) { return note.Voice.Done(); });

    for (; player.NextHit < part.Hits.size(); ++player.NextHit)
    {
        const DrumHit& hit = part.Hits[player.NextHit];
        const std::size_t first = m_synth.Frames(hit.Start);
        if (first >= end)
            break;
        player.Hits.push_back({first, &hit});
    }
    for (const SoundingHit& sounding : player.Hits)
    {
        const engine::SampleBuffer& drum = m_plan.Drums[sounding.Hit->Drum];
        const std::size_t from = std::max(sounding.First, m_position);
        const std::size_t done = from - sounding.First;
        const std::size_t count = std::min(end - from, drum.Frames() - std::min(done, drum.Frames()));
        if (count > 0)
            engine::Synth::MixFrames(samples + (from - m_position) * channels, part.Channels,
                                     drum.Samples.data() + done * static_cast<std::size_t>(drum.Channels),
                                     drum.Channels, count, sounding.Hit->Gain);
    }
    std::erase_if(player.Hits, [this, end](const SoundingHit& sounding) {
        return sounding.First + m_plan.Drums[sounding.Hit->Drum].Frames() <= end;
    });

    if (player.Filter)
        player.Filter->Process(samples, frames);
    if (player.Echo)
        player.Echo->Process(samples, frames * channels);
}

void SongStream::_survey()
{
    // The whole mix, a piece at a time: the start kept and the tail folded onto it, as
    // Synth::FoldLoop folds it, and the level of the folded loop measured.
    const std::size_t foldedFrames = m_mixFrames - m_loopFrames;
    m_foldedStart.assign(foldedFrames * 2, 0.0f);
    LevelSurvey level;
    std::vector<float> piece(M_PIECE * 2);
    Restart();
    while (m_position < m_mixFrames)
    {
        const std::size_t from = m_position;
        const std::size_t count = std::min(M_PIECE, m_mixFrames - from);
        _mix(piece.data(), count);
        for (std::size_t i = 0; i < count * 2; ++i)
        {
            const std::size_t at = from * 2 + i;
            if (at < m_foldedStart.size())
                m_foldedStart[at] = piece[i];
            else if (at < m_loopFrames * 2)
                level.Add(piece[i]);
            else
                m_foldedStart[at - m_loopFrames * 2] += piece[i];
        }
    }
    for (float sample : m_foldedStart)
        level.Add(sample);
    m_toFullScale = _normalising(level.Peak(), 1.0f);
    m_toPeak = _normalising(level.SaturatedPeak(m_toFullScale, m_plan.Drive), m_plan.Peak);
}

void SongStream::_finish(float* samples, std::size_t count) const
{
    // As the whole loop is finished: normalised, saturated, normalised again.
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = engine::Synth::Saturated(samples[i] * m_toFullScale, m_plan.Drive) * m_toPeak;
}

} // namespace game
