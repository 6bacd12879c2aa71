#include "app/ReplayFileReader.h"

#include "game/replay/ReplayCodec.h"

#include <fstream>
#include <iterator>

namespace app
{

ReplayFile ReadReplayFile(const std::string& path)
{
    ReplayFile file;
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        file.Error = path + ": cannot be opened";
        return file;
    }
    // Read no more than a replay can hold, so that a huge file is refused unread.
    std::string bytes(game::ReplayCodec::MAX_FILE_BYTES + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad())
    {
        file.Error = path + ": cannot be read";
        return file;
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    game::ReplayReadResult read = game::ReplayCodec::Decode(bytes);
    if (!read.Replay)
    {
        file.Error = path + ": " + read.Error;
        return file;
    }
    file.Replay = std::move(read.Replay);
    return file;
}

} // namespace app
