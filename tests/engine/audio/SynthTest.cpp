#include "engine/audio/Synth.h"

#include "support/LoopSeams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

constexpr int M_RATE = 44100;

using support::LargestStep;
using support::SeamStep;

TEST(Synth, SameSeedSameSamples)
{
    engine::Note noise;
    noise.Shape = engine::Wave::NOISE;
    noise.Frequency = M_RATE;
    engine::Synth a(M_RATE, 7), b(M_RATE, 7), c(M_RATE, 8);
    const auto first = a.Render(noise);
    EXPECT_EQ(first.Samples, b.Render(noise).Samples);
    EXPECT_NE(first.Samples, c.Render(noise).Samples);
}

// A piece planned note by note with Pass, its random accents drawn between the notes,
// then rendered one part after the other, has the samples of adding every note as planned.
TEST(Synth, PlannedPartsRenderAsOnePass)
{
    struct Placed
    {
        int Part;
        float Start;
        engine::Note Tone;
    };
    const engine::Wave shapes[] = {engine::Wave::SAW, engine::Wave::SINE, engine::Wave::SQUARE,
                                   engine::Wave::TRIANGLE};
    const auto note = [&](engine::Synth& synth, int i) {
        engine::Note tone;
        tone.Shape = shapes[i % 4];
        tone.Frequency = 220.0f + 40.0f * static_cast<float>(i);
        tone.Hold = 0.05f;
        tone.Gain = 0.5f + 0.2f * synth.NextNoise(); // an accent from the generator
        return tone;
    };
    constexpr int M_NOTES = 12;

    engine::Synth direct(M_RATE, 5);
    engine::SampleBuffer directParts[2] = {direct.Silence(0.5f), direct.Silence(0.5f)};
    for (int i = 0; i < M_NOTES; ++i)
        direct.Add(directParts[i % 2], 0.03f * static_cast<float>(i), note(direct, i));

    engine::Synth planner(M_RATE, 5);
    std::vector<Placed> plan;
    for (int i = 0; i < M_NOTES; ++i)
    {
        plan.push_back({i % 2, 0.03f * static_cast<float>(i), note(planner, i)});
        planner.Pass(plan.back().Tone);
    }
    for (int part = 0; part < 2; ++part)
    {
        engine::SampleBuffer rendered = planner.Silence(0.5f);
        for (const Placed& placed : plan)
            if (placed.Part == part)
                planner.Add(rendered, placed.Start, placed.Tone);
        EXPECT_EQ(rendered.Samples, directParts[part].Samples) << "part " << part;
    }
}

// Each oscillator runs at the asked pitch: a 440 Hz tone crosses zero 880 times a second.
TEST(Synth, OscillatorsPlayTheirPitch)
{
    for (engine::Wave wave :
         {engine::Wave::SINE, engine::Wave::SQUARE, engine::Wave::SAW, engine::Wave::TRIANGLE})
    {
        engine::Synth synth(M_RATE);
        engine::Note note;
        note.Shape = wave;
        note.Hold = 1.0f;
        note.Env = {0.0f, 0.0f, 1.0f, 0.0f};
        const auto tone = synth.Render(note);
        ASSERT_EQ(tone.Frames(), static_cast<std::size_t>(M_RATE));
        int crossings = 0;
        for (std::size_t i = 1; i < tone.Samples.size(); ++i)
            crossings += (tone.Samples[i - 1] < 0.0f) != (tone.Samples[i] < 0.0f);
        EXPECT_NEAR(crossings, 880, 3) << static_cast<int>(wave);
        EXPECT_LE(engine::Synth::Peak(tone), 1.1f) << static_cast<int>(wave);
    }
}

// A note rings for its hold and release and fades fully out, so it ends without a click.
TEST(Synth, NoteRingsForHoldAndReleaseAndEndsSilent)
{
    engine::Synth synth(M_RATE);
    engine::Note note;
    note.Hold = 0.3f;
    note.Env = {0.01f, 0.05f, 0.5f, 0.2f};
    const auto tone = synth.Render(note);
    EXPECT_EQ(tone.Frames(), synth.Frames(0.5f));
    EXPECT_NEAR(engine::Synth::Peak(tone), 1.0f, 0.02f);
    EXPECT_LT(std::fabs(tone.Samples.back()), 1e-3f);
}

// Both loop helpers leave the last frame leading into the first with no bigger jump than
// the sound makes anywhere inside, where cutting the same render plainly would click.
TEST(Synth, LoopsJoinWithoutAClick)
{
    constexpr float M_LOOP = 1.0f;
    engine::Synth synth(M_RATE, 3);

    // A steady hum with noise in it, for the crossfade.
    engine::SampleBuffer hum = synth.Silence(0.0f);
    engine::Note saw;
    saw.Shape = engine::Wave::SAW;
    saw.Frequency = 73.0f;
    saw.Hold = M_LOOP + 0.2f;
    saw.Env = {0.0f, 0.0f, 1.0f, 0.0f};
    synth.Add(hum, 0.0f, saw);
    engine::Note rumble = saw;
    rumble.Shape = engine::Wave::NOISE;
    rumble.Frequency = 400.0f;
    rumble.Gain = 0.3f;
    synth.Add(hum, 0.0f, rumble);
    engine::Synth::LowPass(hum, 900.0f);

    // A phrase whose last note rings past the end, for the fold.
    engine::SampleBuffer phrase = synth.Silence(M_LOOP, 2);
    for (int i = 0; i < 4; ++i)
    {
        engine::Note note;
        note.Shape = engine::Wave::TRIANGLE;
        note.Frequency = engine::Synth::MidiToHz(60.0f + 4.0f * i);
        note.Hold = 0.2f;
        note.Env.Release = 0.3f;
        note.Pan = i % 2 ? 0.5f : -0.5f;
        synth.Add(phrase, 0.25f * i + 0.01f, note);
    }

    struct Case
    {
        const char* Name;
        engine::SampleBuffer Buffer;
        void (*MakeLoop)(engine::SampleBuffer&, float);
    } cases[] = {{"crossfade", hum, &engine::Synth::CrossfadeLoop},
                 {"fold", phrase, &engine::Synth::FoldLoop}};
    for (Case& c : cases)
    {
        engine::SampleBuffer plainCut = c.Buffer;
        plainCut.Samples.resize(static_cast<std::size_t>(M_LOOP * M_RATE) * plainCut.Channels);
        c.MakeLoop(c.Buffer, M_LOOP);
        ASSERT_EQ(c.Buffer.Frames(), static_cast<std::size_t>(M_LOOP * M_RATE)) << c.Name;
        EXPECT_LE(SeamStep(c.Buffer), LargestStep(c.Buffer)) << c.Name;
        EXPECT_GT(SeamStep(plainCut), 2.0f * SeamStep(c.Buffer)) << c.Name;
    }
}

TEST(Synth, NormaliseSetsThePeak)
{
    engine::Synth synth(M_RATE);
    engine::Note note;
    note.Gain = 3.0f;
    auto tone = synth.Render(note);
    engine::Synth::Normalise(tone, 0.5f);
    EXPECT_NEAR(engine::Synth::Peak(tone), 0.5f, 1e-5f);
    auto silence = synth.Silence(0.1f);
    engine::Synth::Normalise(silence, 0.5f);
    EXPECT_EQ(engine::Synth::Peak(silence), 0.0f);
}

} // namespace
