#include "game/audio/MusicLoops.h"

#include "engine/audio/SampleBuffer.h"
#include "engine/audio/SampleStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

constexpr int M_RATE = 44100;

// Played as the game plays it, in uneven pieces and round the loop again at its end, a
// stream gives the whole loop's samples exactly, on both sides of the seam.
TEST(SongStream, PlaysTheWholeLoopSampleForSampleAcrossTheSeam)
{
    const struct
    {
        const char* Name;
        engine::SampleBuffer (*Whole)(int);
        std::shared_ptr<engine::SampleStream> (*Stream)(int);
    } songs[] = {{"home", &game::MusicLoops::Home, &game::MusicLoops::HomeStream},
                 {"game", &game::MusicLoops::Game, &game::MusicLoops::GameStream}};
    for (const auto& song : songs)
    {
        const engine::SampleBuffer whole = song.Whole(M_RATE);
        const std::shared_ptr<engine::SampleStream> stream = song.Stream(M_RATE);
        ASSERT_EQ(stream->Frames(), whole.Frames()) << song.Name;

        // The loop, then three seconds more: past the folded tail and into the second pass.
        const std::size_t frames = whole.Frames() + 3 * M_RATE;
        std::vector<float> played(frames * 2);
        const std::size_t pieces[] = {1, 777, 4096, 31, 1500};
        std::size_t at = 0;
        for (std::size_t n = 0; at < frames; ++n)
        {
            const std::size_t want = std::min(pieces[n % std::size(pieces)], frames - at);
            const std::size_t got = stream->Read(&played[at * 2], want);
            if (got < want)
                stream->Restart();
            at += got;
        }

        std::size_t differing = 0;
        for (std::size_t i = 0; i < played.size(); ++i)
            differing += played[i] != whole.Samples[i % whole.Samples.size()] ? 1 : 0;
        EXPECT_EQ(differing, 0u) << song.Name;
    }
}

} // namespace
