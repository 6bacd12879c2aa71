// A replay file from anywhere (a download, a shared file, a damaged disk): it is read
// whole or refused with one line, and what is read is a replay the codec writes back to
// the very same bytes.
#include "FuzzSupport.h"

#include "game/replay/ReplayCodec.h"

namespace
{
void _readOne(std::string_view bytes)
{
    const std::size_t size = bytes.size();
    const game::ReplayReadResult read = game::ReplayCodec::Decode(bytes);
    fuzz::Expect(read.Replay.has_value() != !read.Error.empty(), "a replay or a reason, never both or neither");
    if (!read.Replay)
    {
        fuzz::Expect(read.Error.find('\n') == std::string::npos, "a refusal is one line");
        return;
    }
    fuzz::Expect(read.Replay->Inputs.size() <= size && read.Replay->Steering.size() <= size,
                 "no more entries than the file has bytes");
    const std::string again = game::ReplayCodec::Encode(*read.Replay);
    const game::ReplayReadResult reread = game::ReplayCodec::Decode(again);
    fuzz::Expect(reread.Replay && *reread.Replay == *read.Replay, "what is read is written back the same");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::QuietLog();
    const std::string_view bytes = fuzz::AsText(data, size);
    _readOne(bytes);
    // The same bytes with a true check sum, so that the reader's every value is tried.
    if (size >= 4)
        _readOne(game::ReplayCodec::Sealed(bytes.substr(0, size - 4)));
    return 0;
}
