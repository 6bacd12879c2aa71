// starhaul-verify: plays one recorded level again with the game's own simulation, headless,
// and prints one JSON line saying whether it came to what it claims. The hosted store runs
// it for every win sent to it.
//
//   starhaul-verify FILE      (or - / nothing: the recording on standard input)
//   starhaul-verify --daily YYYY-MM-DD FILE   (the run must be that day's daily field)
//
// Exit code: 0 verified, 1 refused (the line says why), 3 this machine could not play it,
// 2 a bad command line or an unreadable file.
#include "app/RunVerdict.h"
#include "engine/core/Log.h"
#include "game/daily/DailyField.h"
#include "game/replay/ReplayCodec.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace
{
// At most one byte more than a recording may hold, so that the codec refuses a huge one.
bool ReadAll(std::FILE* in, std::string& bytes)
{
    bytes.resize(game::ReplayCodec::MAX_FILE_BYTES + 1);
    std::size_t filled = 0;
    while (filled < bytes.size())
    {
        const std::size_t got = std::fread(bytes.data() + filled, 1, bytes.size() - filled, in);
        if (got == 0)
            break;
        filled += got;
    }
    bytes.resize(filled);
    return !std::ferror(in);
}
} // namespace

int main(int argc, char** argv)
{
    std::optional<std::int64_t> day;
    if (argc >= 3 && !std::strcmp(argv[1], "--daily"))
    {
        day = game::DailyField::ParseDay(argv[2]);
        if (!day)
        {
            std::fprintf(stderr, "starhaul-verify: --daily: expected a date as YYYY-MM-DD, not '%s'\n",
                         argv[2]);
            return 2;
        }
        argv[2] = argv[0];
        argc -= 2;
        argv += 2;
    }
    if (argc > 2 || (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))))
    {
        std::fprintf(
            argc > 2 ? stderr : stdout,
            "usage: starhaul-verify [--daily YYYY-MM-DD] [FILE|-]\n"
            "Plays a recorded level again and prints one JSON line: verified, or the reason refused.\n"
            "With --daily the run must be that day's daily field.\n");
        return argc > 2 ? 2 : 0;
    }
    const bool fromStdin = argc < 2 || !std::strcmp(argv[1], "-");
    std::FILE* in = fromStdin ? stdin : std::fopen(argv[1], "rb");
    if (!in)
    {
        std::fprintf(stderr, "starhaul-verify: %s: cannot be opened\n", argv[1]);
        return 2;
    }
    std::string bytes;
    const bool read = ReadAll(in, bytes);
    if (!fromStdin)
        std::fclose(in);
    if (!read)
    {
        std::fprintf(stderr, "starhaul-verify: the recording cannot be read\n");
        return 2;
    }
    // The game's own log lines would only bury the verdict, which says what went wrong.
    engine::Log::SetEcho(false);
    const app::RunVerdict verdict = app::RunVerifier::Verify(bytes, day);
    std::printf("%s\n", verdict.ToJson().c_str());
    std::fflush(stdout);
    if (verdict.Verified())
        return 0;
    return verdict.Reason == app::RunVerdict::Refusal::UNPLAYABLE ? 3 : 1;
}
