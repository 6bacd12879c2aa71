// A replay to and from its file: a few hundred bytes for a level of a minute. The file is
// the mark "SHRP", the simulation version, the level's start, the steering as runs, the
// touches as frame gaps, the boosters, the claim, then a CRC-32 of all before it. Numbers
// are little-endian varints (signed ones zigzagged), so small values take one byte.
//
// Reading trusts nothing: a file that is not a replay, is damaged or cut short, or holds
// values no recorded level can have (counts past what its length allows, a level off the
// table, steps beyond its frames) is refused with one line saying which; a replay of
// another simulation version is refused with one line naming both versions.
#pragma once

#include "game/replay/Replay.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace game
{

struct ReplayReadResult
{
    std::optional<game::Replay> Replay; // set when the file was read
    std::string Error;                  // one line when it was refused
};

class ReplayCodec
{
public:
    // Files past this size are refused unread: an hour of busy play is far below it.
    static constexpr std::size_t MAX_FILE_BYTES = 1 << 20;
    // The longest level a replay may hold: an hour of frames.
    static constexpr std::uint32_t MAX_FRAMES = 60 * 60 * 60;

    static std::string Encode(const Replay& replay);
    // body with its check sum after it: a file whose contents are then read, however
    // hostile, rather than refused at the check (Encode's last step; fuzzing and tests).
    static std::string Sealed(std::string_view body);
    static ReplayReadResult Decode(std::string_view bytes);
};

} // namespace game
