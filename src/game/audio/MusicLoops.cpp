#include "game/audio/MusicLoops.h"

#include "engine/audio/Synth.h"

#include <array>
#include <cstdint>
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

struct PlacedNote
{
    Part In;
    float Start; // seconds from the loop's start
    Note Tone;
};

// Every note of the song, bar by bar in the order it was composed. The arpeggio's accents
// draw from the synth's generator, and each note takes its share as it is placed (as
// adding it would), so the parts rendered one after another sound exactly as one pass
// over the bars adding every note would.
std::vector<PlacedNote> _score(const Song& song, Synth& synth)
{
    const float beat = 60.0f / song.Bpm;
    const float bar = 4.0f * beat;
    const std::size_t half = song.Bars.size() / 2;
    std::vector<PlacedNote> score;
    const auto place = [&](Part part, float start, const Note& note) {
        score.push_back({part, start, note});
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
struct Kit
{
    SampleBuffer Kick;
    SampleBuffer Snare;
    std::array<SampleBuffer, 4> Hats;
};

Kit _kit(int rate, Synth& synth)
{
    Kit kit;
    kit.Kick = synth.Render({.Shape = Wave::SINE,
                             .Frequency = 130.0f,
                             .EndFrequency = 42.0f,
                             .Hold = 0.06f,
                             .Gain = 0.6f,
                             .Env = {0.001f, 0.03f, 0.7f, 0.18f}});
    kit.Snare = synth.Render({.Shape = Wave::NOISE,
                              .Frequency = static_cast<float>(rate),
                              .Hold = 0.02f,
                              .Gain = 0.45f,
                              .Env = {0.001f, 0.03f, 0.5f, 0.12f}});
    Synth::HighPass(kit.Snare, 1500.0f);
    synth.Add(kit.Snare, 0.0f,
              {.Shape = Wave::TRIANGLE,
               .Frequency = 190.0f,
               .EndFrequency = 150.0f,
               .Hold = 0.02f,
               .Gain = 0.3f,
               .Env = {0.001f, 0.02f, 0.5f, 0.08f}});
    for (SampleBuffer& hat : kit.Hats)
    {
        hat = synth.Render({.Shape = Wave::NOISE,
                            .Frequency = static_cast<float>(rate),
                            .Hold = 0.005f,
                            .Gain = 1.0f,
                            .Env = {0.0005f, 0.01f, 0.4f, 0.04f}});
        Synth::HighPass(hat, 6000.0f);
    }
    return kit;
}

void _playDrums(SampleBuffer& drums, const Song& song, const Kit& kit)
{
    const float beat = 60.0f / song.Bpm;
    const std::size_t half = song.Bars.size() / 2;
    for (std::size_t b = 0; b < song.Bars.size(); ++b)
    {
        const bool variation = b >= half;
        for (int k = 0; k < 4; ++k)
        {
            const float at = 4.0f * beat * static_cast<float>(b) + beat * static_cast<float>(k);
            if (song.Kick)
                Synth::Mix(drums, kit.Kick, at);
            if (song.SnareInB && variation && k % 2 == 1)
                Synth::Mix(drums, kit.Snare, at);
            if (song.HatGain > 0.0f && (!song.HatsInB || variation))
                Synth::Mix(drums, kit.Hats[(b * 4 + static_cast<std::size_t>(k)) % kit.Hats.size()],
                           at + 0.5f * beat, song.HatGain);
        }
    }
}

void _playPart(SampleBuffer& into, const std::vector<PlacedNote>& score, Part part, Synth& synth)
{
    for (const PlacedNote& placed : score)
        if (placed.In == part)
            synth.Add(into, placed.Start, placed.Tone);
}

SampleBuffer _song(int rate, const Song& song)
{
    constexpr float M_TAIL = 2.0f; // rendered past the loop's end, then folded onto its start
    const float beat = 60.0f / song.Bpm;
    const float loop = _loopSeconds(song);
    Synth synth(rate, song.Seed);
    const Kit kit = _kit(rate, synth);
    const std::vector<PlacedNote> score = _score(song, synth);

    // The parts are rendered one at a time and mixed in, so that only one is held beside
    // the mix. The pad and the arpeggio move across the stereo field; the rest sits in the
    // middle and is rendered mono, which halves its cost.
    SampleBuffer out = synth.Silence(loop + M_TAIL, 2);
    _playPart(out, score, Part::PAD, synth);
    Synth::LowPass(out, song.PadCutoff);
    {
        SampleBuffer arp = synth.Silence(loop + M_TAIL, 2);
        _playPart(arp, score, Part::ARP, synth);
        Synth::LowPass(arp, song.ArpCutoff);
        Synth::Echo(arp, 0.75f * beat, 0.35f, 0.35f);
        Synth::Mix(out, arp, 0.0f);
    }
    {
        SampleBuffer bass = synth.Silence(loop + M_TAIL);
        _playPart(bass, score, Part::BASS, synth);
        Synth::LowPass(bass, song.BassCutoff);
        Synth::Mix(out, bass, 0.0f);
    }
    {
        SampleBuffer lead = synth.Silence(song.LeadInB ? loop + M_TAIL : 0.0f);
        _playPart(lead, score, Part::LEAD, synth);
        Synth::LowPass(lead, 2500.0f);
        Synth::Echo(lead, 0.75f * beat, 0.3f, 0.25f);
        Synth::Mix(out, lead, 0.0f, 1.0f, 0.1f);
    }
    {
        SampleBuffer drums = synth.Silence(loop + M_TAIL);
        _playDrums(drums, song, kit);
        Synth::Mix(out, drums, 0.0f);
    }
    Synth::FoldLoop(out, loop);
    // A soft limit on the few peaks where kick and bass meet keeps the rest of the mix up.
    Synth::Normalise(out, 1.0f);
    Synth::Saturate(out, 1.5f);
    Synth::Normalise(out, M_MUSIC_PEAK);
    return out;
}

std::size_t _songFrames(int rate, const Song& song)
{
    return Synth(rate).Frames(_loopSeconds(song));
}

} // namespace

SampleBuffer MusicLoops::Home(int sampleRate)
{
    return _song(sampleRate, M_HOME_SONG);
}

SampleBuffer MusicLoops::Game(int sampleRate)
{
    return _song(sampleRate, M_GAME_SONG);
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
