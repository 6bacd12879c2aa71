// A ghost path file from anywhere (a damaged disk, a file copied in by hand): it is read
// whole or refused with one line, and what is read is a path the codec writes back to a
// file that reads the same.
#include "FuzzSupport.h"

#include "game/ghost/GhostPathCodec.h"
#include "game/replay/VarintBytes.h"

namespace
{
void _readOne(std::string_view bytes)
{
    const game::GhostPathReadResult read = game::GhostPathCodec::Decode(bytes);
    fuzz::Expect(read.Path.has_value() != !read.Error.empty(), "a path or a reason, never both or neither");
    if (!read.Path)
    {
        fuzz::Expect(read.Error.find('\n') == std::string::npos, "a refusal is one line");
        return;
    }
    fuzz::Expect(read.Path->Poses.size() <= bytes.size(), "no more poses than the file has bytes");
    const game::GhostPathReadResult reread = game::GhostPathCodec::Decode(game::GhostPathCodec::Encode(*read.Path));
    fuzz::Expect(reread.Path && *reread.Path == *read.Path, "what is read is written back the same");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::QuietLog();
    const std::string_view bytes = fuzz::AsText(data, size);
    _readOne(bytes);
    // The same bytes with a true check sum, so that the reader's every value is tried.
    if (size >= 4)
    {
        game::VarintWriter sealed;
        sealed.Raw(bytes.data(), size - 4);
        sealed.Fixed32(game::Crc32(sealed.Bytes()));
        _readOne(sealed.Bytes());
    }
    return 0;
}
