// A level's ghost in the replays folder: its path file (ghost-<level>.shg) beside the
// level's best replay. It is flown only while both are whole and belong together: the
// best run is a win of this simulation version, and the path was recorded with it.
#pragma once

#include "game/ghost/GhostPath.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine
{
class DataFolder;
}

namespace game
{

class GhostPathFile
{
public:
    static std::string NameOf(int level);
    // The check sum that closes a replay file (its last four bytes); 0 for too short a file.
    static std::uint32_t BestOf(std::string_view replayBytes);
    // The ghost of level, whose best replay is bestName in replays; none, with one line in
    // the log saying why, when no won run of it is kept or its path is missing, damaged, of
    // another version or of another run.
    static std::optional<GhostPath> Load(const engine::DataFolder& replays, std::string_view bestName,
                                         int level);
};

} // namespace game
