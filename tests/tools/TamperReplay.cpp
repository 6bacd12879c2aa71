// A test's cheat: reads a recorded level, changes one thing the way a cheat would, and
// writes it sealed again, so that the hosted store's tests (which link no game code) can
// send the service recordings that look whole.
//   starhaul_tamper_replay IN OUT EDIT
// EDIT: steer (one steering run turned the other way), cut (the steering cut in half),
// seed, version, boxes (a box more claimed saved), quicker (a second less claimed),
// instant (a win claimed in half a second), next-level (the recording relabelled as the
// next level's).
#include "game/replay/ReplayCodec.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: starhaul_tamper_replay IN OUT EDIT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    game::ReplayReadResult read = game::ReplayCodec::Decode(bytes);
    if (!read.Replay)
    {
        std::fprintf(stderr, "starhaul_tamper_replay: %s\n", read.Error.c_str());
        return 1;
    }
    game::Replay& replay = *read.Replay;
    const std::string edit = argv[3];
    if (edit == "steer")
    {
        for (game::SteeringRun& run : replay.Steering)
            if (run.Code >= 2 && run.Steps >= 10)
            {
                run.Code = run.Code == 2 ? 3 : 2;
                break;
            }
    }
    else if (edit == "cut")
        replay.Steering.resize(replay.Steering.size() / 2);
    else if (edit == "seed")
        replay.Seed ^= 1;
    else if (edit == "version")
        replay.SimulationVersion += 1;
    else if (edit == "boxes")
        replay.Claim.BoxesSaved += 1;
    else if (edit == "quicker")
        replay.Claim.GameTime -= 1.0;
    else if (edit == "instant")
        replay.Claim.GameTime = 0.5;
    else if (edit == "next-level")
    {
        replay.Level += 1;
        replay.Claim.Level += 1;
    }
    else
    {
        std::fprintf(stderr, "starhaul_tamper_replay: no edit named %s\n", edit.c_str());
        return 2;
    }
    std::ofstream(argv[2], std::ios::binary) << game::ReplayCodec::Encode(replay);
    return 0;
}
