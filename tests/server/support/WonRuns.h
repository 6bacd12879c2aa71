// Won levels as the game records them, and their sending to the service's run desk: the
// game's own autopilot wins levels 0 to 2 at seeds that win them, each recorded once for
// the whole test program (the game binary is the test's STARHAUL_GAME).
#pragma once

#include "support/CloudCalls.h"

#include "platform/support/TempFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace cloudtest
{

inline std::string ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A recording's bytes as the run desk takes them: lower-case hex.
inline std::string RecordingHex(const std::string& bytes)
{
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes)
        hex += {DIGITS[c >> 4], DIGITS[c & 15]};
    return hex;
}

// The recording of level 0, 1 or 2 won by the game's autopilot, as a player's is kept.
inline const std::string& WonRecording(int level)
{
    static std::map<int, std::string> recordings;
    static const std::map<int, int> seeds = {{0, 1}, {1, 2}, {2, 4}};
    if (!recordings.count(level))
    {
        static const platform::test::TempFolder folder;
        const std::filesystem::path data = std::filesystem::path(folder.Path()) / ("level-" + std::to_string(level));
        const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + STARHAUL_GAME +
                                    " --headless --level " + std::to_string(level) + " --autopilot --seed " +
                                    std::to_string(seeds.at(level)) + " --data-dir " + data.string() +
                                    " >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        recordings[level] = ReadFileBytes(data / "replays" / "recent-1.shr");
    }
    return recordings[level];
}

// A won level sent to POST /v1/runs from the install clientId, with whether the win
// screen's video tripled its prize.
inline Answer SubmitRun(httplib::Client& client, const Session& player, const std::string& recording,
                        std::int64_t seq, const std::string& clientId, bool video = false)
{
    return ToAnswer(client.Post("/v1/runs", {{"Authorization", "Bearer " + player.AccessToken}},
                                nlohmann::json{{"clientId", clientId},
                                               {"seq", seq},
                                               {"replay", RecordingHex(recording)},
                                               {"rewardedVideo", video}}
                                    .dump(),
                                "application/json"));
}

} // namespace cloudtest
