// The deployment's values for the outside services, read from a JSON file whose members
// are named like the fields below. A missing file or member keeps the default; a member
// of the wrong type is logged and keeps the default. Nothing secret has a default: keys
// come only from the file (or the app's flags).
#pragma once

#include <string>
#include <string_view>

namespace platform
{

struct PlatformConfig
{
    // Reads path; a missing file gives the defaults (logged as information), a file
    // that is not a JSON object gives the defaults (logged as an error).
    static PlatformConfig Load(const std::string& path);
    // The same from JSON text; source names it in log lines.
    static PlatformConfig FromJson(std::string_view text, std::string_view source);

    std::string DatabaseFile = "cloud.sqlite3"; // the embedded store: a file in the data folder
    std::string CloudUrl;                       // "cloud": the hosted store's http(s) address, empty for none
    std::string GameServiceAppId;               // the game's id at the platform game service
    std::string GameServiceClientId;            // the server client that receives auth codes
    std::string GameServiceUser;                // desktop: the local account's player name, empty for none
    std::string GameServiceProvider; // desktop: the identity provider's http address, empty for none
    std::string LeaderboardId = "levels";       // the leaderboard of won levels
    std::string AdGameId;                       // the game's id at the video-ad service
    bool AdTestMode = false;                    // ask the ad service for test videos
    float AdStandInSeconds = 5.0f;              // embedded ads: length of the stand-in video
    float AdTimeoutSeconds = 30.0f;             // embedded ads: seconds without an answer before failing
    std::string AnalyticsGameKey;               // the analytics service's keys
    std::string AnalyticsSecretKey;
};

} // namespace platform
