// Reads a replay named on the command line: the file's bytes through the codec, refused
// with one line naming the file and what is wrong with it.
#pragma once

#include "game/replay/Replay.h"

#include <optional>
#include <string>

namespace app
{

struct ReplayFile
{
    std::optional<game::Replay> Replay;
    std::string Error; // "replay.shr: damaged or truncated replay: ...", when refused
};

ReplayFile ReadReplayFile(const std::string& path);

} // namespace app
