// The flight of the player's best won run of a level, as its ship was drawn: one pose for
// every physics step the ship flew, the first after the level's first step. A ghost flies
// it beside the player from the same start, step for step. It belongs to one best run:
// Best is the check sum that closes that run's replay file, so a path is flown only
// beside the replay it was recorded with.
#pragma once

#include <cstdint>
#include <vector>

namespace game
{

// Where the ship was after a step: its centre in world units and its heading, radians
// anticlockwise from nose up.
struct GhostPose
{
    float X = 0.0f;
    float Y = 0.0f;
    float Angle = 0.0f;

    friend bool operator==(const GhostPose&, const GhostPose&) = default;
};

struct GhostPath
{
    std::uint32_t SimulationVersion = 0; // of the game that flew it
    std::int32_t Level = 0;              // the level index flown
    std::uint32_t Best = 0;              // the check sum of the best run's replay file
    std::vector<GhostPose> Poses;        // one per step, in step order

    friend bool operator==(const GhostPath&, const GhostPath&) = default;
};

} // namespace game
