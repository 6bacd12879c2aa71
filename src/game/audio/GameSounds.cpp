/*
 * Synthesises the game's sounds at the device's sample rate and puts them into a SoundManager as
 * clips. Small functions layer notes into a buffer, filter it and set its peak, and one table ties
 * each of them to the manager field it fills. Fill works through the table at once. FillSoon makes
 * only the first screens' sounds at once and leaves the rest to a worker thread, whose results a
 * callback later hands out by position, so both sides must keep the same order. SynthesiseAll
 * renders the same table into plain buffers without a device.
 */
#include "game/audio/GameSounds.h"

#include "game/audio/MusicLoops.h"
#include "game/audio/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SampleStream.h"
#include "engine/audio/Synth.h"
#include "engine/core/WorkerThreads.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <string>

namespace game
{
namespace
{
using engine::Envelope;
using engine::Note;
using engine::SampleBuffer;
using engine::Synth;
using engine::Wave;

// Peak levels, well below full scale, so that a blast over the music fits without the
// output limiter having to duck it (the music peaks at -10.5 dBFS).
constexpr float M_UI_PEAK = 0.4f;     // -8 dBFS: clicks, ticks, pop-ups, coins
constexpr float M_EFFECT_PEAK = 0.5f; // -6 dBFS: pick-ups, radio, shop confirmation
constexpr float M_BIG_PEAK = 0.55f;   // -5 dBFS: explosions and boosters
constexpr float M_HUM_PEAK = 0.22f;   // -13 dBFS: the turning hum runs for seconds at a time

// Fractional notes are meaningful here: 67.08 is 8 cents above note 67, which is how the detuned
// chord of _drawConfirm is written.
float _hz(float midi)
{
    return Synth::MidiToHz(midi);
}

// --- interface ---------------------------------------------------------------------

SampleBuffer _button(int rate)
{
    // The second argument is the seed of the synth's noise. Each sound has its own number, so no
    // two start from the same seed.
    Synth synth(rate, 101);
    SampleBuffer out = synth.Silence(0.0f);
    synth.Add(out, 0.0f,
              {.Shape = Wave::SINE,
               .Frequency = 1400.0f,
               .EndFrequency = 800.0f,
               .Hold = 0.025f,
               .Gain = 0.9f,
               .Env = {0.001f, 0.02f, 0.3f, 0.03f}});
    // Frequency sets how fine the noise's grain is, so passing the sample rate gives a fine hiss
    // whatever rate the device runs at. It is only a 3 ms click on the front of the falling tone.
    synth.Add(out, 0.0f,
              {.Shape = Wave::NOISE,
               .Frequency = static_cast<float>(rate),
               .Hold = 0.003f,
               .Gain = 0.35f,
               .Env = {0.0005f, 0.002f, 0.0f, 0.002f}});
    // Filtering changes the peak, so Normalise has to come after it; the other way round the sound
    // would miss M_UI_PEAK. The other recipes keep this order too.
    Synth::HighPass(out, 250.0f);
    Synth::Normalise(out, M_UI_PEAK);
    return out;
}

// A puff of air and a gliding tone: up when a panel opens, down when it closes.
SampleBuffer _popup(int rate, bool opening)
{
    Synth synth(rate, opening ? 401 : 402);
    // The air gets a buffer of its own so that its two filters do not touch the tone, which is
    // added to a second buffer and mixed in afterwards.
    SampleBuffer air = synth.Silence(0.0f);
    synth.Add(air, 0.0f,
              {.Shape = Wave::NOISE,
               .Frequency = static_cast<float>(rate),
               .Hold = 0.12f,
               .Gain = 0.5f,
               .Env = {0.04f, 0.05f, 0.8f, 0.1f}});
    // The sweep runs the same way as the tone: 700 to 4000 Hz while the tone climbs from 480 to
    // 1000 Hz, and both reversed for closing.
    Synth::LowPass(air, opening ? 700.0f : 4000.0f, opening ? 4000.0f : 700.0f, 1.2f);
    Synth::HighPass(air, 300.0f);
    SampleBuffer out = synth.Silence(0.0f);
    synth.Add(out, 0.0f,
              {.Shape = Wave::TRIANGLE,
               .Frequency = opening ? 480.0f : 1000.0f,
               .EndFrequency = opening ? 1000.0f : 480.0f,
               .Hold = 0.1f,
               .Gain = 0.6f,
               .Env = {0.01f, 0.05f, 0.6f, 0.08f}});
    Synth::Mix(out, air, 0.0f);
    Synth::Normalise(out, M_UI_PEAK);
    return out;
}

// A coin: two quick square notes a fourth apart, short enough to repeat during a count.
SampleBuffer _coin(int rate)
{
    Synth synth(rate, 601);
    SampleBuffer out = synth.Silence(0.0f);
    synth.Add(out, 0.0f,
              {.Shape = Wave::SQUARE,
               .Frequency = _hz(83),
               .Hold = 0.035f,
               .Gain = 0.6f,
               .Env = {0.001f, 0.02f, 0.7f, 0.01f},
               .PulseWidth = 0.25f});
    // The first note lasts 0.035 s plus a 0.01 s release, so it is still fading when this one
    // enters at 0.04 s and no gap is heard between them.
    synth.Add(out, 0.04f,
              {.Shape = Wave::SQUARE,
               .Frequency = _hz(88),
               .Hold = 0.05f,
               .Gain = 0.6f,
               .Env = {0.001f, 0.03f, 0.6f, 0.12f},
               .PulseWidth = 0.25f});
    Synth::LowPass(out, 6000.0f);
    Synth::Normalise(out, M_UI_PEAK * 0.9f);
    return out;
}

// The shop draw's tick: a dry wooden knock.
SampleBuffer _drawTick(int rate)
{
    Synth synth(rate, 701);
    SampleBuffer out = synth.Silence(0.0f);
    // The sustain level is 0, so a tone using this envelope has died after about 25 ms, and a hold
    // of 30 ms just outlasts it. A longer hold would not make the knock ring longer.
    const Envelope knock{0.0005f, 0.025f, 0.0f, 0.01f};
    synth.Add(out, 0.0f,
              {.Shape = Wave::SINE, .Frequency = 2000.0f, .Hold = 0.03f, .Gain = 0.8f, .Env = knock});
    synth.Add(out, 0.0f,
              {.Shape = Wave::TRIANGLE,
               .Frequency = 1000.0f,
               .EndFrequency = 900.0f,
               .Hold = 0.03f,
               .Gain = 0.4f,
               .Env = knock});
    synth.Add(out, 0.0f,
              {.Shape = Wave::NOISE,
               .Frequency = static_cast<float>(rate),
               .Hold = 0.002f,
               .Gain = 0.2f,
               .Env = {0.0005f, 0.002f, 0.0f, 0.002f}});
    Synth::Normalise(out, M_UI_PEAK * 0.9f);
    return out;
}

// The draw's pick: a rising arpeggio landing on a ringing G major chord.
SampleBuffer _drawConfirm(int rate)
{
    Synth synth(rate, 702);
    SampleBuffer out = synth.Silence(1.5f);
    // MIDI notes G5, B5, D6 and G6, started 70 ms apart at 0, 0.07, 0.14 and 0.21 s; the chord
    // below enters at 0.3 s, just after the last.
    const float arpeggio[] = {79, 83, 86, 91};
    for (int i = 0; i < 4; ++i)
        synth.Add(out, 0.07f * i,
                  {.Shape = Wave::SQUARE,
                   .Frequency = _hz(arpeggio[i]),
                   .Hold = 0.06f,
                   .Gain = 0.5f,
                   .Env = {0.002f, 0.04f, 0.6f, 0.12f},
                   .PulseWidth = 0.3f});
    // Each of the four notes is played twice, 0.08 semitones below and above its pitch, so the
    // pair beats slowly and sounds thicker than one saw. That makes eight voices, hence the low
    // gain of each.
    const float chord[] = {67, 71, 74, 79};
    for (float note : chord)
        for (float detune : {-0.08f, 0.08f})
            synth.Add(out, 0.3f,
                      {.Shape = Wave::SAW,
                       .Frequency = _hz(note + detune),
                       .Hold = 0.45f,
                       .Gain = 0.2f,
                       .Env = {0.01f, 0.2f, 0.6f, 0.5f},
                       .Pan = detune * 6.0f});
    synth.Add(out, 0.3f,
              {.Shape = Wave::SINE,
               .Frequency = _hz(91),
               .Hold = 0.05f,
               .Gain = 0.4f,
               .Env = {0.002f, 0.1f, 0.3f, 0.6f},
               .FmRatio = 3.0f,
               .FmIndex = 1.5f,
               .FmDecay = 0.2f});
    Synth::LowPass(out, 5000.0f);
    // The chord's hold and release end at 0.3 + 0.45 + 0.5 = 1.25 s, so the 1.5 s buffer leaves
    // room after the notes for the echo. Lengthening the chord means lengthening the starting
    // silence too. Echoes add to the level, so the peak is set after them.
    Synth::Echo(out, 0.12f, 0.3f, 0.25f);
    Synth::Normalise(out, M_EFFECT_PEAK);
    return out;
}

// --- pick-ups ----------------------------------------------------------------------

// A box taken: a glassy rising fifth.
SampleBuffer _collect(int rate)
{
    Synth synth(rate, 301);
    SampleBuffer out = synth.Silence(0.5f);
    const float notes[] = {88, 95};
    for (int i = 0; i < 2; ++i)
    {
        synth.Add(out, 0.07f * i,
                  {.Shape = Wave::SINE,
                   .Frequency = _hz(notes[i]),
                   .Hold = 0.04f,
                   .Gain = 0.8f,
                   .Env = {0.002f, 0.08f, 0.4f, 0.25f},
                   .FmRatio = 3.0f,
                   .FmIndex = 1.5f,
                   .FmDecay = 0.08f});
        // Twelve semitones down is half the frequency: 88 (about 1319 Hz) is doubled by 76 (about
        // 659 Hz), which gives the thin FM tone some body.
        synth.Add(out, 0.07f * i,
                  {.Shape = Wave::TRIANGLE,
                   .Frequency = _hz(notes[i] - 12),
                   .Hold = 0.04f,
                   .Gain = 0.3f,
                   .Env = {0.002f, 0.08f, 0.4f, 0.2f}});
    }
    Synth::Echo(out, 0.09f, 0.25f, 0.25f);
    Synth::Normalise(out, M_EFFECT_PEAK);
    return out;
}

// Boxes saved: a bright C major arpeggio that settles on its chord.
SampleBuffer _saveBoxes(int rate)
{
    Synth synth(rate, 302);
    SampleBuffer out = synth.Silence(1.2f);
    const float notes[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i)
    {
        synth.Add(out, 0.065f * i,
                  {.Shape = Wave::SINE,
                   .Frequency = _hz(notes[i]),
                   .Hold = 0.06f,
                   .Gain = 0.7f,
                   .Env = {0.002f, 0.1f, 0.4f, 0.45f},
                   .FmRatio = 2.0f,
                   .FmIndex = 1.2f,
                   .FmDecay = 0.15f});
        // All four triangles start together at 0.26 s, which is 4 × 0.065 s, one step after the
        // last arpeggio note. A change to the step needs the same change here to keep the rhythm.
        synth.Add(out, 0.26f,
                  {.Shape = Wave::TRIANGLE,
                   .Frequency = _hz(notes[i] - 12),
                   .Hold = 0.2f,
                   .Gain = 0.25f,
                   .Env = {0.01f, 0.1f, 0.7f, 0.5f}});
    }
    Synth::Echo(out, 0.11f, 0.3f, 0.3f);
    Synth::Normalise(out, M_EFFECT_PEAK);
    return out;
}

// --- explosions --------------------------------------------------------------------

struct ExplosionShape
{
    float Length;      // seconds
    float StartCutoff; // Hz of the roar's filter at the blast, closing to EndCutoff
    float EndCutoff;
    float ThumpHz; // pitch of the low thump at the blast
    float Grit;    // saturation drive
    bool Debris;   // a metallic ring of flying debris
};

// A variant number is the row's index. The array takes its size from EXPLOSION_VARIANTS, so
// raising that constant without adding a row still compiles and leaves a zero-filled shape, with
// no length and no thump pitch.
const std::array<ExplosionShape, GameSounds::EXPLOSION_VARIANTS> M_EXPLOSIONS{{
    {1.0f, 4500.0f, 180.0f, 95.0f, 1.8f, false},  // a plain blast
    {1.4f, 3000.0f, 120.0f, 70.0f, 2.2f, false},  // deeper and longer
    {0.7f, 7000.0f, 400.0f, 130.0f, 1.5f, false}, // short and crisp
    {1.1f, 5000.0f, 200.0f, 85.0f, 2.0f, true},   // with debris
}};

SampleBuffer _explosion(int rate, int variant)
{
    // The index is not checked: variant must be from 0 to EXPLOSION_VARIANTS - 1, as the loops
    // calling this guarantee. A negative one would turn into a huge index in the cast.
    const ExplosionShape& shape = M_EXPLOSIONS[static_cast<std::size_t>(variant)];
    Synth synth(rate, 200u + static_cast<std::uint32_t>(variant));
    // The roar: noise whose grain coarsens as the filter closes.
    SampleBuffer out = synth.Silence(0.0f);
    // Hold and release are 0.3 and 0.7 of Length, so together they make up the whole of it: 0.42 +
    // 0.98 = 1.4 s for the second variant.
    synth.Add(out, 0.0f,
              {.Shape = Wave::NOISE,
               .Frequency = 12000.0f,
               .EndFrequency = 1500.0f,
               .Hold = 0.3f * shape.Length,
               .Gain = 1.0f,
               .Env = {0.003f, 0.25f, 0.35f, 0.7f * shape.Length}});
    Synth::LowPass(out, shape.StartCutoff, shape.EndCutoff, 0.9f);
    // Crackles scattered through the first half second.
    SampleBuffer crackle = synth.Silence(0.0f);
    for (int i = 0; i < 7; ++i)
    {
        // Noise values from -1 to 1 put a crackle between 0 and 0.5 s and give it a gain between
        // 0.2 and 0.5. The offset of 0.25 is what keeps the start time from going negative.
        const float at = 0.25f + 0.25f * synth.NextNoise();
        synth.Add(crackle, at,
                  {.Shape = Wave::NOISE,
                   .Frequency = static_cast<float>(rate),
                   .Hold = 0.008f,
                   .Gain = 0.35f + 0.15f * synth.NextNoise(),
                   .Env = {0.0005f, 0.005f, 0.3f, 0.01f}});
    }
    // Only the crackles pass this filter, which is why they have their own buffer: on the full mix
    // it would take away the roar's low end.
    Synth::HighPass(crackle, 2000.0f);
    Synth::Mix(out, crackle, 0.0f);
    synth.Add(out, 0.0f,
              {.Shape = Wave::SINE,
               .Frequency = shape.ThumpHz,
               .EndFrequency = 35.0f,
               .Hold = 0.08f,
               .Gain = 1.0f,
               .Env = {0.002f, 0.05f, 0.6f, 0.35f}});
    // The modulator runs at 420 × 1.41, about 592 Hz, which is no whole multiple of the tone. The
    // side tones therefore fall outside its harmonics, and that is what makes it ring like metal.
    if (shape.Debris)
        synth.Add(out, 0.02f,
                  {.Shape = Wave::SINE,
                   .Frequency = 420.0f,
                   .Hold = 0.05f,
                   .Gain = 0.25f,
                   .Env = {0.001f, 0.1f, 0.4f, 0.8f},
                   .FmRatio = 1.41f,
                   .FmIndex = 3.0f,
                   .FmDecay = 0.3f});
    // Saturation depends on the level it is given and changes the peak, so the peak is set after
    // it. The fade comes last, as it only lowers the tail and cannot lift the sound above
    // M_BIG_PEAK again.
    Synth::Saturate(out, shape.Grit);
    Synth::Normalise(out, M_BIG_PEAK);
    Synth::FadeOut(out, 0.05f);
    return out;
}

// --- radio voices ------------------------------------------------------------------

// A speaker on the radio: babble syllables of its own timbre and pitch range.
struct RadioVoice
{
    // Decides the pitches and lengths drawn for the syllables, so another seed is another phrase
    // in the same voice.
    std::uint32_t Seed;
    Wave Shape;
    float PulseWidth;
    float LowHz, HighHz; // range of a syllable's pitch
    int Syllables;
    float SyllableSeconds;
    float FmRatio, FmIndex;
    float VibratoHz, VibratoCents;
    float Grit;    // extra saturation drive; 0 for a clean voice
    bool CallTone; // a beep before the words, as a control room calls
};

// The values of the three voices are given by position, so a field added to or moved within
// RadioVoice shifts them all. The pilot alone uses FM, the base alone has the call tone, and the
// pirate alone has vibrato and extra grit.
const RadioVoice M_PILOT{501,  Wave::TRIANGLE, 0.5f, 520.0f, 950.0f, 5,    0.055f,
                         2.0f, 0.8f,           0.0f, 0.0f,   0.0f,   false};
const RadioVoice M_BASE{502,  Wave::SQUARE, 0.3f, 330.0f, 560.0f, 6,   0.07f,
                        0.0f, 0.0f,         0.0f, 0.0f,   0.0f,   true};
const RadioVoice M_PIRATE{503,  Wave::SAW, 0.5f, 170.0f, 340.0f, 4,    0.085f,
                          0.0f, 0.0f,      7.0f, 40.0f,  2.5f,   false};

// Builds a message along a time cursor: a burst of squelch, the call tone if there is one, the
// syllables, and the same squelch again wherever the cursor ends. The length thus follows from the
// voice: the pilot's five syllables average about 0.07 s each with their gaps, so the closing
// burst falls near 0.4 s.
SampleBuffer _radio(int rate, const RadioVoice& voice)
{
    Synth synth(rate, voice.Seed);
    SampleBuffer out = synth.Silence(0.0f);
    const Note squelch{.Shape = Wave::NOISE,
                       .Frequency = static_cast<float>(rate),
                       .Hold = 0.025f,
                       .Gain = 0.25f,
                       .Env = {0.002f, 0.01f, 0.7f, 0.01f}};
    synth.Add(out, 0.0f, squelch);
    float at = 0.04f;
    if (voice.CallTone)
    {
        synth.Add(out, at,
                  {.Shape = Wave::SINE,
                   .Frequency = 1200.0f,
                   .Hold = 0.06f,
                   .Gain = 0.6f,
                   .Env = {0.003f, 0.01f, 0.9f, 0.01f}});
        at += 0.1f;
    }
    const float middle = 0.5f * (voice.LowHz + voice.HighHz);
    const float spread = 0.5f * (voice.HighHz - voice.LowHz);
    for (int i = 0; i < voice.Syllables; ++i)
    {
        // Each syllable takes three random values in turn: pitch, hold and end pitch. One more
        // draw would change every syllable after it. The pilot starts each at 735 ± 215 Hz, so
        // within 520 to 950 Hz, but the glide of up to 30% may end outside that range.
        const float pitch = middle + spread * synth.NextNoise();
        // The factor runs from 0.7 to 1.2, so the pilot's 55 ms syllable lasts between 38.5 and 66
        // ms.
        const float hold = voice.SyllableSeconds * (0.95f + 0.25f * synth.NextNoise());
        synth.Add(out, at,
                  {.Shape = voice.Shape,
                   .Frequency = pitch,
                   .EndFrequency = pitch * (1.0f + 0.3f * synth.NextNoise()),
                   .Hold = hold,
                   .Gain = 0.8f,
                   .Env = {0.005f, 0.02f, 0.8f, 0.015f},
                   .PulseWidth = voice.PulseWidth,
                   .FmRatio = voice.FmRatio,
                   .FmIndex = voice.FmIndex,
                   .VibratoHz = voice.VibratoHz,
                   .VibratoCents = voice.VibratoCents});
        // The 20 ms step covers the 15 ms release and leaves about 5 ms of silence, which keeps
        // the syllables apart.
        at += hold + 0.02f;
    }
    synth.Add(out, at, squelch);
    // The radio's narrow band and its slight overdrive.
    Synth::HighPass(out, 350.0f);
    Synth::LowPass(out, 3200.0f, 0.0f, 1.0f);
    // A Grit of 0 does not mean no saturation but the mild 1.2 that every radio voice gets. It
    // follows the filters, so the harmonics it adds are not cut away by the 3200 Hz limit.
    Synth::Saturate(out, voice.Grit > 0.0f ? voice.Grit : 1.2f);
    Synth::Normalise(out, M_EFFECT_PEAK * 0.9f);
    return out;
}

// --- boosters ----------------------------------------------------------------------

// Shield: a shimmering A major chord that lifts a semitone, over a rising sweep.
SampleBuffer _shield(int rate)
{
    Synth synth(rate, 801);
    SampleBuffer out = synth.Silence(1.4f, 2);
    const float chord[] = {81, 85, 88};
    // The notes enter 40 ms apart with Pan at -0.4, 0 and 0.4, and each glides up one semitone
    // over its length, so the whole chord rises without changing its shape.
    for (int i = 0; i < 3; ++i)
        synth.Add(out, 0.04f * i,
                  {.Shape = Wave::TRIANGLE,
                   .Frequency = _hz(chord[i]),
                   .EndFrequency = _hz(chord[i] + 1),
                   .Hold = 0.45f,
                   .Gain = 0.45f,
                   .Env = {0.03f, 0.2f, 0.7f, 0.4f},
                   .Pan = 0.4f * (i - 1),
                   .VibratoHz = 6.0f,
                   .VibratoCents = 15.0f});
    synth.Add(out, 0.0f,
              {.Shape = Wave::SINE,
               .Frequency = 300.0f,
               .EndFrequency = 1200.0f,
               .Hold = 0.35f,
               .Gain = 0.4f,
               .Env = {0.05f, 0.1f, 0.7f, 0.1f}});
    const float sparkles[] = {93, 100, 97, 105, 98, 102}; // A major pentatonic, high
    for (int i = 0; i < 6; ++i)
        synth.Add(out, 0.1f + 0.07f * i,
                  {.Shape = Wave::SINE,
                   .Frequency = _hz(sparkles[i]),
                   .Hold = 0.01f,
                   .Gain = 0.2f,
                   .Env = {0.001f, 0.05f, 0.3f, 0.2f},
                   .Pan = i % 2 ? 0.6f : -0.6f,
                   .FmRatio = 3.5f,
                   .FmIndex = 1.0f,
                   .FmDecay = 0.05f});
    Synth::Echo(out, 0.09f, 0.35f, 0.3f);
    Synth::Normalise(out, M_BIG_PEAK * 0.9f);
    return out;
}

// Speed: two saws racing up three octaves through an opening filter, with a rush of air.
SampleBuffer _speed(int rate)
{
    Synth synth(rate, 802);
    SampleBuffer out = synth.Silence(0.0f);
    // Here detune is a frequency ratio, not semitones as in _drawConfirm. The saws run from 110
    // and 111.3 Hz to 880 and 890.6 Hz, so their beating quickens from about 1 to about 11 times a
    // second as they climb.
    for (float detune : {1.0f, 1.012f})
        synth.Add(out, 0.0f,
                  {.Shape = Wave::SAW,
                   .Frequency = 110.0f * detune,
                   .EndFrequency = 880.0f * detune,
                   .Hold = 0.45f,
                   .Gain = 0.5f,
                   .Env = {0.01f, 0.1f, 0.8f, 0.25f}});
    Synth::LowPass(out, 400.0f, 7000.0f, 2.5f);
    SampleBuffer air = synth.Silence(0.0f);
    synth.Add(air, 0.0f,
              {.Shape = Wave::NOISE,
               .Frequency = static_cast<float>(rate),
               .Hold = 0.4f,
               .Gain = 0.4f,
               .Env = {0.1f, 0.1f, 0.8f, 0.25f}});
    Synth::LowPass(air, 1000.0f, 6000.0f);
    Synth::Mix(out, air, 0.0f);
    Synth::Normalise(out, M_BIG_PEAK);
    return out;
}

// Pulse: a deep boom, a zap falling five octaves and an electric buzz.
SampleBuffer _pulse(int rate)
{
    Synth synth(rate, 803);
    SampleBuffer out = synth.Silence(0.0f);
    synth.Add(out, 0.0f,
              {.Shape = Wave::SINE,
               .Frequency = 90.0f,
               .EndFrequency = 28.0f,
               .Hold = 0.2f,
               .Gain = 1.0f,
               .Env = {0.003f, 0.1f, 0.7f, 0.9f}});
    // Zap and buzz share a buffer so that the closing filter below darkens them together without
    // touching the boom. Saturation comes after the mix and so drives all three as one sound.
    SampleBuffer zap = synth.Silence(0.0f);
    synth.Add(zap, 0.0f,
              {.Shape = Wave::SQUARE,
               .Frequency = 2200.0f,
               .EndFrequency = 70.0f,
               .Hold = 0.4f,
               .Gain = 0.45f,
               .Env = {0.002f, 0.05f, 0.8f, 0.1f},
               .PulseWidth = 0.4f,
               .FmRatio = 0.5f,
               .FmIndex = 2.0f});
    synth.Add(zap, 0.05f,
              {.Shape = Wave::SAW,
               .Frequency = 60.0f,
               .Hold = 0.6f,
               .Gain = 0.25f,
               .Env = {0.02f, 0.1f, 0.8f, 0.4f},
               .VibratoHz = 12.0f,
               .VibratoCents = 50.0f});
    Synth::LowPass(zap, 6000.0f, 800.0f);
    Synth::Mix(out, zap, 0.0f);
    Synth::Saturate(out, 1.6f);
    Synth::Normalise(out, M_BIG_PEAK);
    Synth::FadeOut(out, 0.05f);
    return out;
}

// --- the turning hum ---------------------------------------------------------------

// Two saws half a hertz apart beat once per loop, so the loop is periodic in itself; the
// rumble's noise is what the crossfade has to join.
SampleBuffer _shipTurn(int rate)
{
    // The length is tied to the pitches below: in 2 s the tones of 55, 55.5 and 110 Hz complete
    // 110, 111 and 220 whole cycles. A loop of 2.5 s would cut the first at 137.5 cycles and leave
    // a jump at the seam.
    constexpr float M_LOOP = 2.0f;
    Synth synth(rate, 901);
    SampleBuffer out = synth.Silence(0.0f);
    // No attack and no release, so the level is the same at both ends of the loop; a fade at
    // either end would be heard as a dip on each pass.
    const Envelope steady{0.0f, 0.0f, 1.0f, 0.0f};
    // The extra quarter second past the loop's end gives the crossfade material to join with the
    // start.
    const float hold = M_LOOP + 0.25f;
    synth.Add(out, 0.0f, {.Shape = Wave::SAW, .Frequency = 55.0f, .Hold = hold, .Gain = 0.6f, .Env = steady});
    synth.Add(out, 0.0f, {.Shape = Wave::SAW, .Frequency = 55.5f, .Hold = hold, .Gain = 0.5f, .Env = steady});
    synth.Add(out, 0.0f,
              {.Shape = Wave::SINE, .Frequency = 110.0f, .Hold = hold, .Gain = 0.4f, .Env = steady});
    synth.Add(out, 0.0f,
              {.Shape = Wave::NOISE, .Frequency = 220.0f, .Hold = hold, .Gain = 0.25f, .Env = steady});
    // The filter must run before the loop is joined: it starts from rest, so running it afterwards
    // would make the first samples differ from those following the last. Normalise only scales, so
    // it may come after.
    Synth::LowPass(out, 520.0f, 0.0f, 1.2f);
    Synth::CrossfadeLoop(out, M_LOOP);
    Synth::Normalise(out, M_HUM_PEAK);
    return out;
}

// Recipe::Make is a plain function pointer that takes only the rate, so each radio voice, and each
// direction of the pop-up, needs a small named function to bind its other argument.
SampleBuffer _pilot(int rate)
{
    return _radio(rate, M_PILOT);
}

SampleBuffer _base(int rate)
{
    return _radio(rate, M_BASE);
}

SampleBuffer _pirate(int rate)
{
    return _radio(rate, M_PIRATE);
}

SampleBuffer _popupShow(int rate)
{
    return _popup(rate, true);
}

SampleBuffer _popupHide(int rate)
{
    return _popup(rate, false);
}

// Each single sound of the manager and how it is made; the explosions follow as a list.
struct Recipe
{
    const char* Name;
    // A pointer to the member, so the table belongs to no particular manager and is applied to
    // whichever one is being filled.
    Sound SoundManager::*Field;
    // Needed in every row, even one with a Stream, because SynthesiseAll calls it without a check.
    // The two pointers below may stay null.
    SampleBuffer (*Make)(int rate);
    // When this is null, Fill renders the sound even for a silent device, which is affordable for
    // the short effects.
    std::size_t (*Frames)(int rate) = nullptr; // its length without rendering it, when known
    // A stream that makes it as it plays, for a sound too long to hold whole.
    std::shared_ptr<engine::SampleStream> (*Stream)(int rate) = nullptr;
};

// The table is static, so the pointers to its rows that FillSoon gives to the worker and the
// callback stay valid. Rows that end after Make leave Frames and Stream null and are rendered
// whole.
const Recipe M_RECIPES[] = {
    {"HomeLanding", &SoundManager::HomeLanding, &MusicLoops::Home, &MusicLoops::HomeFrames,
     &MusicLoops::HomeStream},
    {"GameMusic", &SoundManager::GameMusic, &MusicLoops::Game, &MusicLoops::GameFrames,
     &MusicLoops::GameStream},
    {"Btn", &SoundManager::Btn, &_button},
    {"Collect", &SoundManager::Collect, &_collect},
    {"SaveBox", &SoundManager::SaveBox, &_saveBoxes},
    {"PopupShow", &SoundManager::PopupShow, &_popupShow},
    {"PopupHide", &SoundManager::PopupHide, &_popupHide},
    {"MoneyCollected", &SoundManager::MoneyCollected, &_coin},
    {"BaseMsg", &SoundManager::BaseMsg, &_base},
    {"PirateMsg", &SoundManager::PirateMsg, &_pirate},
    {"PiloteMsg", &SoundManager::PiloteMsg, &_pilot},
    {"SpeedBooster", &SoundManager::SpeedBooster, &_speed},
    {"ShieldBooster", &SoundManager::ShieldBooster, &_shield},
    {"IEMBooster", &SoundManager::IEMBooster, &_pulse},
    {"ShipTurn", &SoundManager::ShipTurn, &_shipTurn},
    {"RandomShip", &SoundManager::RandomShip, &_drawTick},
    {"ConfirmRandomShip", &SoundManager::ConfirmRandomShip, &_drawConfirm},
};

// What the login and home screens play before anything else could be ready.
bool _isFirstScreens(const Recipe& recipe)
{
    // FillSoon renders these on the calling thread, so each sound added here makes that call
    // longer.
    return recipe.Field == &SoundManager::Btn || recipe.Field == &SoundManager::PopupShow ||
           recipe.Field == &SoundManager::PopupHide;
}

} // namespace

void GameSounds::Fill(SoundManager& manager, const engine::AudioDevice& device)
{
    const int rate = device.SampleRate();
    // A silent device keeps only a clip's length, so the music, nearly all of the work,
    // is not rendered for it; an audible one plays the music from streams.
    for (const Recipe& recipe : M_RECIPES)
    {
        // Only the clip is replaced; whatever else the manager's Sound holds is kept.
        std::shared_ptr<engine::AudioClip>& clip = (manager.*recipe.Field).clip;
        // The silent case has to be asked first. GameMusic then gets just its length on a silent
        // device and a stream on an audible one, while Btn, having neither function, is rendered
        // in both cases.
        if (device.IsSilent() && recipe.Frames)
            clip = engine::AudioClip::CreateSilent(rate, recipe.Frames(rate));
        else if (recipe.Stream)
            clip = engine::AudioClip::CreateStreamed(device, recipe.Stream(rate));
        else
            clip = engine::AudioClip::Create(device, recipe.Make(rate));
    }
    // Starts the list afresh, so filling twice does not pile up explosions, but anything set on
    // the old entries is lost, unlike with the single sounds above.
    manager.Explosions.assign(EXPLOSION_VARIANTS, Sound{});
    for (int v = 0; v < EXPLOSION_VARIANTS; ++v)
        manager.Explosions[static_cast<std::size_t>(v)].clip =
            engine::AudioClip::Create(device, _explosion(rate, v));
}

void GameSounds::FillSoon(SoundManager& manager, const engine::AudioDevice& device)
{
    // A silent device has no music to render, so filling at once is cheap. Without worker threads
    // there is no choice: std::async with launch::async throws when it cannot start a thread.
    if (device.IsSilent() || !engine::HasWorkerThreads())
    {
        Fill(manager, device);
        return;
    }
    const int rate = device.SampleRate();
    std::vector<const Recipe*> later;
    for (const Recipe& recipe : M_RECIPES)
    {
        if (_isFirstScreens(recipe))
            (manager.*recipe.Field).clip = engine::AudioClip::Create(device, recipe.Make(rate));
        else
            later.push_back(&recipe);
    }
    // What the others are made of, in the order of `later` (the music's streams set up,
    // the effects rendered), then the explosions.
    struct Made
    {
        // Tells the two kinds apart: when set, the piece is played from this stream and Pcm is
        // empty; when null, Pcm holds the rendered sound.
        std::shared_ptr<engine::SampleStream> Stream;
        SampleBuffer Pcm;
    };
    // A future cannot be copied, so it sits behind a shared pointer and the callback holding it
    // can be. The worker captures the rate and the list by value and touches neither the manager
    // nor the device. Letting go of the last reference early waits for the worker to finish, as
    // futures from std::async do.
    auto making =
        std::make_shared<std::future<std::vector<Made>>>(std::async(std::launch::async, [rate, later] {
            std::vector<Made> made;
            for (const Recipe* recipe : later)
                made.push_back(recipe->Stream ? Made{recipe->Stream(rate), {}}
                                              : Made{nullptr, recipe->Make(rate)});
            for (int v = 0; v < EXPLOSION_VARIANTS; ++v)
                made.push_back({nullptr, _explosion(rate, v)});
            return made;
        }));
    // The callback returns false while the worker is busy, having changed nothing, and true once
    // all clips are in place. It must not run again after that, because get() leaves the future
    // empty. The device is held by reference, so it has to outlive the callback.
    manager.SetClipsWhenReady([making, later, &device](SoundManager& target) {
        // A wait of zero seconds only looks at the state, so the caller is never held up by
        // unfinished work.
        if (making->wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return false;
        // An exception thrown while rendering on the worker comes out here, in the thread that
        // runs the callback, before any clip is assigned.
        std::vector<Made> made = making->get();
        // Moves the stream or samples out of the piece instead of copying them, so each piece can
        // be turned into a clip only once.
        const auto clipOf = [&device](Made& piece) {
            return piece.Stream ? engine::AudioClip::CreateStreamed(device, std::move(piece.Stream))
                                : engine::AudioClip::Create(device, std::move(piece.Pcm));
        };
        // Pieces carry no name, only their place. With 17 recipes and three made up front, places
        // 0 to 13 belong to `later` and the explosions start at 14, so both loops must mirror the
        // worker's.
        std::size_t next = 0;
        for (const Recipe* recipe : later)
            (target.*recipe->Field).clip = clipOf(made[next++]);
        target.Explosions.assign(EXPLOSION_VARIANTS, Sound{});
        for (Sound& explosion : target.Explosions)
            explosion.clip = clipOf(made[next++]);
        return true;
    });
}

std::vector<GameSounds::Rendered> GameSounds::SynthesiseAll(int sampleRate)
{
    std::vector<Rendered> all;
    // Uses Make for the music too, so both tracks are rendered whole and held in memory, which
    // Fill and FillSoon avoid by using streams.
    for (const Recipe& recipe : M_RECIPES)
        all.push_back({recipe.Name, recipe.Make(sampleRate)});
    for (int v = 0; v < EXPLOSION_VARIANTS; ++v)
        all.push_back({"Explosions[" + std::to_string(v) + "]", _explosion(sampleRate, v)});
    return all;
}

} // namespace game
