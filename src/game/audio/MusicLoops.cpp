#include "game/audio/MusicLoops.h"
#include "game/audio/SongPlan.h"
#include "game/audio/SongStream.h"

#include "engine/audio/Synth.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace game
{
namespace
{
using engine::Envelope;
using engine::Note;
using engine::SampleBuffer;
using engine::Synth;
using engine::Wave;

constexpr float M_MUSIC_PEAK = 0.3f; // -10.5 dBFS: under every effect

float _hz(float midi)
{
    return Synth::MidiToHz(midi);
}

constexpr int M_REST = -100;

struct Chord
{
    int Bass;               // MIDI note of the bass root
    std::array<int, 4> Pad; // the pad's voicing, low to high
};

// A looping song: one chord a bar, four beats a bar. The second half of the bars is a
// variation (other bass and arpeggio patterns, a lead or a snare) so the loop does not
// tire.
struct Song
{
    std::uint32_t Seed;
    float Bpm;
    std::vector<Chord> Bars;

    Wave PadShape;
    Envelope PadEnvelope;
    float PadCutoff; // Hz
    float PadGain;

    Wave BassShape;
    float BassStep;   // beats per pattern step
    float BassLegato; // fraction of the time to the next note that a bass note holds
    float BassCutoff;
    float BassGain;
    std::vector<int> BassA, BassB; // semitones over the root per step, or M_REST

    Wave ArpShape;
    float ArpStep;               // beats per step
    std::vector<int> ArpA, ArpB; // pad tone per step (4..7: an octave higher), or M_REST
    float ArpCutoff;             // Hz; 0 leaves it unfiltered
    float ArpGain;
    float ArpFmRatio; // 0: plain ArpShape

    bool Kick;     // on every beat
    float HatGain; // off-beat eighths (0: none); in the variation only when HatsInB
    bool HatsInB;
    bool SnareInB; // backbeat in the variation
    bool LeadInB;  // a slow melody over the variation
};

// Home: a dreamy D major, slow, pads and a bell arpeggio; the variation adds a melody.
const Song M_HOME_SONG{
    1001,
    88.0f,
    {
        {38, {54, 57, 61, 64}}, // Dmaj9
        {35, {54, 57, 62, 64}}, // Bm11
        {31, {55, 59, 62, 66}}, // Gmaj7
        {33, {55, 57, 62, 64}}, // A7sus4
        {42, {54, 57, 61, 64}}, // Dmaj7/F#
        {40, {55, 59, 62, 64}}, // Em7
        {31, {55, 59, 62, 66}}, // Gmaj7
        {33, {57, 61, 64, 67}}, // A7
        {35, {54, 57, 62, 66}}, // Bm
        {42, {54, 57, 61, 64}}, // F#m7
        {31, {55, 59, 62, 66}}, // Gmaj7
        {38, {54, 57, 61, 66}}, // Dmaj7
        {40, {55, 59, 62, 67}}, // Em7
        {42, {54, 57, 61, 64}}, // F#m7
        {31, {55, 59, 62, 66}}, // Gmaj7
        {33, {55, 57, 62, 64}}, // A7sus4
    },
    Wave::SAW,
    {0.6f, 0.8f, 0.75f, 1.2f},
    1300.0f,
    0.16f,
    Wave::TRIANGLE,
    1.0f,
    0.95f,
    900.0f,
    0.55f,
    {0, M_REST, M_REST, 7},
    {0, M_REST, 12, 7},
    Wave::SINE,
    0.5f,
    {0, M_REST, 2, 1, 3, M_REST, 2, M_REST},
    {0, 1, 2, 3, 5, 3, 2, 1},
    0.0f, // the bell has little above 5 kHz: no filter
    0.2f,
    3.0f,
    false,
    0.05f,
    true,
    false,
    true,
};

// In play: a driving A minor at 120 beats a minute, pulsing bass, sixteenth arpeggio,
// kick and hats; the variation brings a snare and a climbing arpeggio.
const Song M_GAME_SONG{
    1002,
    120.0f,
    {
        {33, {57, 60, 64, 67}}, // Am7
        {29, {53, 57, 60, 64}}, // Fmaj7
        {36, {55, 60, 64, 67}}, // C
        {31, {55, 59, 62, 67}}, // G
        {33, {57, 60, 64, 67}}, // Am7
        {29, {53, 57, 60, 64}}, // Fmaj7
        {31, {55, 59, 62, 67}}, // G
        {28, {56, 59, 64, 68}}, // E
        {26, {57, 62, 65, 69}}, // Dm
        {33, {57, 60, 64, 67}}, // Am7
        {29, {53, 57, 60, 65}}, // F
        {31, {55, 59, 62, 67}}, // G
        {26, {57, 62, 65, 69}}, // Dm
        {33, {57, 60, 64, 69}}, // Am
        {34, {53, 58, 62, 65}}, // Bb
        {28, {56, 59, 64, 68}}, // E
    },
    Wave::SAW,
    {0.08f, 0.4f, 0.7f, 0.4f},
    1800.0f,
    0.12f,
    Wave::SAW,
    0.5f,
    0.6f,
    700.0f,
    0.5f,
    {0, 0, 12, 0, 0, 12, 0, 7},
    {0, 12, 0, 12, 0, 12, 7, 12},
    Wave::SQUARE,
    0.25f,
    {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 4, 3, 2, 1},
    {0, 2, 1, 3, 2, 4, 3, 5, 4, 6, 5, 7, 6, 5, 4, 3},
    3500.0f,
    0.16f,
    0.0f,
    true,
    0.12f,
    false,
    true,
    false,
};

int _padTone(const Chord& chord, int index)
{
    return chord.Pad[static_cast<std::size_t>(index % 4)] + 12 * (index / 4);
}

float _loopSeconds(const Song& song)
{
    return 4.0f * 60.0f / song.Bpm * static_cast<float>(song.Bars.size());
}

// The parts a song's notes are rendered into, one at a time.
enum class Part
{
    PAD,
    BASS,
    ARP,
    LEAD
};

struct ScoredNote
{
    Part In;
    PlacedNote Placed;
};

// Every note of the song, bar by bar in the order it was composed. The arpeggio's accents
// draw from the synth's generator, and each note takes its share as it is placed (as
// adding it would), so the parts rendered one after another sound exactly as one pass
// over the bars adding every note would.
std::vector<ScoredNote> _score(const Song& song, Synth& synth)
{
    const float beat = 60.0f / song.Bpm;
    const float bar = 4.0f * beat;
    const std::size_t half = song.Bars.size() / 2;
    std::vector<ScoredNote> score;
    const auto place = [&](Part part, float start, const Note& note) {
        score.push_back({part, {start, note}});
        synth.Pass(note);
    };

    for (std::size_t b = 0; b < song.Bars.size(); ++b)
    {
        const Chord& chord = song.Bars[b];
        const bool variation = b >= half;
        const float start = bar * static_cast<float>(b);

        // Pad: the tones spread from left to right, alternately a few cents sharp and
        // flat so that they shimmer against each other.
        for (std::size_t t = 0; t < chord.Pad.size(); ++t)
            place(Part::PAD, start,
                  {.Shape = song.PadShape,
                   .Frequency = _hz(static_cast<float>(chord.Pad[t]) + (t % 2 ? 0.06f : -0.06f)),
                   .Hold = bar - 0.5f * song.PadEnvelope.Attack,
                   .Gain = song.PadGain,
                   .Env = song.PadEnvelope,
                   .Pan = -0.6f + 0.4f * static_cast<float>(t)});

        // Bass: a note holds towards the next one in the pattern.
        const std::vector<int>& bassSteps = variation ? song.BassB : song.BassA;
        for (std::size_t s = 0; s < bassSteps.size(); ++s)
        {
            if (bassSteps[s] == M_REST)
                continue;
            std::size_t next = s + 1;
            while (next < bassSteps.size() && bassSteps[next] == M_REST)
                ++next;
            const float hold = song.BassStep * beat * static_cast<float>(next - s) * song.BassLegato;
            place(Part::BASS, start + song.BassStep * beat * static_cast<float>(s),
                  {.Shape = song.BassShape,
                   .Frequency = _hz(static_cast<float>(chord.Bass + bassSteps[s])),
                   .Hold = hold,
                   .Gain = song.BassGain,
                   .Env = {0.005f, 0.1f, 0.7f, 0.08f}});
        }

        // Arpeggio: light, alternating sides, each note a touch louder or softer.
        const std::vector<int>& arpSteps = variation ? song.ArpB : song.ArpA;
        for (std::size_t s = 0; s < arpSteps.size(); ++s)
        {
            if (arpSteps[s] == M_REST)
                continue;
            place(Part::ARP, start + song.ArpStep * beat * static_cast<float>(s),
                  {.Shape = song.ArpShape,
                   .Frequency = _hz(static_cast<float>(_padTone(chord, arpSteps[s]) + 12)),
                   .Hold = 0.5f * song.ArpStep * beat,
                   .Gain = song.ArpGain * (1.0f + 0.12f * synth.NextNoise()),
                   .Env = {0.002f, 0.12f, 0.3f, 0.15f},
                   .Pan = s % 2 ? 0.35f : -0.35f,
                   .PulseWidth = 0.25f,
                   .FmRatio = song.ArpFmRatio,
                   .FmIndex = song.ArpFmRatio > 0.0f ? 1.2f : 0.0f,
                   .FmDecay = 0.2f});
        }

        // Lead: the chord's top tone, then the one below it, an octave up.
        if (song.LeadInB && variation)
            for (int i = 0; i < 2; ++i)
                place(Part::LEAD, start + 2.0f * beat * static_cast<float>(i),
                      {.Shape = Wave::TRIANGLE,
                       .Frequency = _hz(static_cast<float>(chord.Pad[3 - i] + 12)),
                       .Hold = 1.5f * beat,
                       .Gain = 0.3f,
                       .Env = {0.05f, 0.2f, 0.7f, 0.4f},
                       .Pan = 0.1f,
                       .VibratoHz = 5.0f,
                       .VibratoCents = 12.0f});
    }
    return score;
}

// The drum kit: each drum rendered once and placed on the beat; a few hats take turns so
// that they do not tick like a machine.
enum Drum : std::size_t
{
    KICK,
    SNARE,
    FIRST_HAT,
    DRUMS = FIRST_HAT + 4
};

std::vector<SampleBuffer> _kit(int rate, Synth& synth)
{
    std::vector<SampleBuffer> kit(DRUMS);
    kit[KICK] = synth.Render({.Shape = Wave::SINE,
                              .Frequency = 130.0f,
                              .EndFrequency = 42.0f,
                              .Hold = 0.06f,
                              .Gain = 0.6f,
                              .Env = {0.001f, 0.03f, 0.7f, 0.18f}});
    kit[SNARE] = synth.Render({.Shape = Wave::NOISE,
                               .Frequency = static_cast<float>(rate),
                               .Hold = 0.02f,
                               .Gain = 0.45f,
                               .Env = {0.001f, 0.03f, 0.5f, 0.12f}});
    Synth::HighPass(kit[SNARE], 1500.0f);
    synth.Add(kit[SNARE], 0.0f,
              {.Shape = Wave::TRIANGLE,
               .Frequency = 190.0f,
               .EndFrequency = 150.0f,
               .Hold = 0.02f,
               .Gain = 0.3f,
               .Env = {0.001f, 0.02f, 0.5f, 0.08f}});
    for (std::size_t h = FIRST_HAT; h < DRUMS; ++h)
    {
        SampleBuffer& hat = kit[h];
        hat = synth.Render({.Shape = Wave::NOISE,
                            .Frequency = static_cast<float>(rate),
                            .Hold = 0.005f,
                            .Gain = 1.0f,
                            .Env = {0.0005f, 0.01f, 0.4f, 0.04f}});
        Synth::HighPass(hat, 6000.0f);
    }
    return kit;
}

std::vector<DrumHit> _drumHits(const Song& song)
{
    const float beat = 60.0f / song.Bpm;
    const std::size_t half = song.Bars.size() / 2;
    std::vector<DrumHit> hits;
    for (std::size_t b = 0; b < song.Bars.size(); ++b)
    {
        const bool variation = b >= half;
        for (int k = 0; k < 4; ++k)
        {
            const float at = 4.0f * beat * static_cast<float>(b) + beat * static_cast<float>(k);
            if (song.Kick)
                hits.push_back({at, KICK, 1.0f});
            if (song.SnareInB && variation && k % 2 == 1)
                hits.push_back({at, SNARE, 1.0f});
            if (song.HatGain > 0.0f && (!song.HatsInB || variation))
                hits.push_back(
                    {at + 0.5f * beat, FIRST_HAT + (b * 4 + static_cast<std::size_t>(k)) % 4, song.HatGain});
        }
    }
    return hits;
}

std::vector<PlacedNote> _part(const std::vector<ScoredNote>& score, Part part)
{
    std::vector<PlacedNote> notes;
    for (const ScoredNote& scored : score)
        if (scored.In == part)
            notes.push_back(scored.Placed);
    return notes;
}

// The pad and the arpeggio move across the stereo field; the rest sits in the middle and
// is rendered mono, which halves its cost.
SongPlan _plan(int rate, const Song& song)
{
    const float beat = 60.0f / song.Bpm;
    Synth synth(rate, song.Seed);
    SongPlan plan{.SampleRate = rate, .LoopSeconds = _loopSeconds(song), .TailSeconds = 2.0f};
    plan.Drums = _kit(rate, synth);
    const std::vector<ScoredNote> score = _score(song, synth);
    plan.Parts.push_back({.Channels = 2, .Notes = _part(score, Part::PAD), .LowPassHz = song.PadCutoff});
    plan.Parts.push_back({.Channels = 2,
                          .Notes = _part(score, Part::ARP),
                          .LowPassHz = song.ArpCutoff,
                          .EchoSeconds = 0.75f * beat,
                          .EchoFeedback = 0.35f,
                          .EchoMix = 0.35f});
    plan.Parts.push_back({.Channels = 1, .Notes = _part(score, Part::BASS), .LowPassHz = song.BassCutoff});
    if (song.LeadInB)
        plan.Parts.push_back({.Channels = 1,
                              .Notes = _part(score, Part::LEAD),
                              .LowPassHz = 2500.0f,
                              .EchoSeconds = 0.75f * beat,
                              .EchoFeedback = 0.3f,
                              .EchoMix = 0.25f,
                              .Pan = 0.1f});
    plan.Parts.push_back({.Channels = 1, .Hits = _drumHits(song)});
    // A soft limit on the few peaks where kick and bass meet keeps the rest of the mix up.
    plan.Drive = 1.5f;
    plan.Peak = M_MUSIC_PEAK;
    return plan;
}

// The whole loop at once: each part rendered into a buffer of its own and mixed in, so that
// only one is held beside the mix.
SampleBuffer _render(const SongPlan& plan)
{
    Synth synth(plan.SampleRate);
    SampleBuffer out;
    for (std::size_t p = 0; p < plan.Parts.size(); ++p)
    {
        const SongPart& part = plan.Parts[p];
        SampleBuffer buffer = synth.Silence(plan.LoopSeconds + plan.TailSeconds, part.Channels);
        for (const PlacedNote& note : part.Notes)
            synth.Add(buffer, note.Start, note.Tone);
        for (const DrumHit& hit : part.Hits)
            Synth::Mix(buffer, plan.Drums[hit.Drum], hit.Start, hit.Gain);
        Synth::LowPass(buffer, part.LowPassHz);
        if (part.EchoSeconds > 0.0f)
            Synth::Echo(buffer, part.EchoSeconds, part.EchoFeedback, part.EchoMix);
        if (p == 0)
            out = std::move(buffer);
        else
            Synth::Mix(out, buffer, 0.0f, 1.0f, part.Pan);
    }
    Synth::FoldLoop(out, plan.LoopSeconds);
    Synth::Normalise(out, 1.0f);
    Synth::Saturate(out, plan.Drive);
    Synth::Normalise(out, plan.Peak);
    return out;
}

std::size_t _songFrames(int rate, const Song& song)
{
    return Synth(rate).Frames(_loopSeconds(song));
}

} // namespace

SampleBuffer MusicLoops::Home(int sampleRate)
{
    return _render(_plan(sampleRate, M_HOME_SONG));
}

SampleBuffer MusicLoops::Game(int sampleRate)
{
    return _render(_plan(sampleRate, M_GAME_SONG));
}

std::shared_ptr<engine::SampleStream> MusicLoops::HomeStream(int sampleRate)
{
    return std::make_shared<SongStream>(_plan(sampleRate, M_HOME_SONG));
}

std::shared_ptr<engine::SampleStream> MusicLoops::GameStream(int sampleRate)
{
    return std::make_shared<SongStream>(_plan(sampleRate, M_GAME_SONG));
}

std::size_t MusicLoops::HomeFrames(int sampleRate)
{
    return _songFrames(sampleRate, M_HOME_SONG);
}

std::size_t MusicLoops::GameFrames(int sampleRate)
{
    return _songFrames(sampleRate, M_GAME_SONG);
}

} // namespace game
