// A ghost path to and from its file (replays/ghost-<level>.shg beside best-<level>.shr): the
// mark "SHGP", the simulation version, the level, the best run's check sum, then the poses
// as steps from one to the next (positions in 1/128 of a world unit, headings in 1/4096 of
// a turn), little-endian varints, so that a step takes about three bytes (9 KB a minute),
// and a CRC-32 of all before it.
//
// Reading trusts nothing: a file that is not a ghost path, is damaged or cut short, holds
// more poses than an hour of steps, or comes from another simulation version is refused
// with one line saying which.
#pragma once

#include "game/ghost/GhostPath.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace game
{

struct GhostPathReadResult
{
    std::optional<GhostPath> Path; // set when the file was read
    std::string Error;             // one line when it was refused
};

class GhostPathCodec
{
public:
    static constexpr float POSITION_STEPS_PER_UNIT = 128.0f;
    static constexpr float ANGLE_STEPS_PER_TURN = 4096.0f;
    // An hour of physics steps: no level a replay holds is longer.
    static constexpr std::size_t MAX_POSES = 60 * 60 * 50;
    // Files past this size are refused unread: an hour of poses is far below it.
    static constexpr std::size_t MAX_FILE_BYTES = 8 << 20;

    static std::string Encode(const GhostPath& path);
    static GhostPathReadResult Decode(std::string_view bytes);
};

} // namespace game
