// The settings of one service instance: read from a JSON file (members named as below),
// then from the environment, which wins (STARHAUL_CLOUD_DATABASE,
// STARHAUL_CLOUD_DATABASE_REPLICAS, STARHAUL_CLOUD_TOKEN_KEY,
// STARHAUL_CLOUD_GAME_SERVICE_CODE_KEY, STARHAUL_CLOUD_PORT). The two keys are secrets:
// they live only here and are never logged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace cloud
{

struct CloudConfig
{
    // libpq connection string, e.g. "host=/srv/pg dbname=starhaul"; with standbys it names
    // every node and target_session_attrs=read-write, so that writes follow the primary.
    std::string Database;
    // The connection string of the reads a standby may serve (the difficulty records, which
    // only the administrator's load changes), e.g. the same nodes with
    // target_session_attrs=prefer-standby; empty sends those reads to Database too.
    std::string DatabaseReplicas;
    int ReplicaConnections = 4; // statements in flight at once towards the standbys
    std::string Listen = "127.0.0.1"; // address the HTTP server binds
    int Port = 8780;
    std::string TokenKey;           // HMAC-SHA256 key of the access tokens, 32+ characters
    std::string GameServiceCodeKey; // key of the game service's signed codes; empty refuses them
    int AccessTokenSeconds = 900;   // an access token's life: short, the client refreshes it
    int RefreshTokenSeconds = 60 * 24 * 3600;
    double RateBurst = 120;       // requests a user may send at once
    double RatePerSecond = 10;    // requests a user may send per second, sustained
    int Threads = 64;             // request threads: each serves one open connection at a time
    // Statements in flight at once; the other threads wait for one. As many as the requests
    // a balancer lets in flight to one instance (haproxy's maxconn 32), so that none waits.
    int DatabaseConnections = 32;
    bool AccessLog = false;       // one log line per answered request, not only per refusal

    static constexpr std::size_t MIN_KEY_LENGTH = 32;

    // Reads the file (none when path is empty) and the environment; nullopt with error
    // set when a member has the wrong type, a value is out of range or a key is missing.
    static std::optional<CloudConfig> Load(const std::string& path, std::string& error);
};

} // namespace cloud
