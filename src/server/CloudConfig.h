// The settings of one service instance: read from a JSON file (members named as below),
// then from the environment, which wins (STARHAUL_CLOUD_DATABASE,
// STARHAUL_CLOUD_DATABASE_REPLICAS, STARHAUL_CLOUD_TOKEN_KEY,
// STARHAUL_CLOUD_GAME_SERVICE_PUBLIC_KEY, STARHAUL_CLOUD_PORT). The token key is a secret:
// it lives only here and is never logged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
    std::string GameServicePublicKey; // PEM public key of the game service's provider; empty refuses codes
    int AccessTokenSeconds = 900;   // an access token's life: short, the client refreshes it
    int RefreshTokenSeconds = 60 * 24 * 3600;
    double RateBurst = 120;       // requests a user may send at once
    double RatePerSecond = 10;    // requests a user may send per second, sustained
    double SignInBurst = 30;      // sign-ins and refreshes one client address may send at once
    double SignInPerSecond = 1;   // ... and per second, sustained
    // Addresses of balancers whose X-Forwarded-For names the client; any other peer is
    // the client itself.
    std::vector<std::string> TrustedProxies;
    int Threads = 64;             // request threads: each answers one whole request at a time
    int MaxConnections = 2048;    // connections open at once; the ones over it are closed at once
    double RequestSeconds = 10;   // a request's head and body must arrive within this of its first byte
    double IdleSeconds = 5;       // a kept-alive connection with no request begun is closed after this
    // Statements in flight at once; the other threads wait for one. As many as the requests
    // a balancer lets in flight to one instance (haproxy's maxconn 32), so that none waits.
    int DatabaseConnections = 32;
    double DatabaseSeconds = 5;   // the longest a request waits for the database: a connection, a statement
    std::int64_t QuotaBytes = 1024 * 1024; // what one player's record may hold: bytes of paths and values
    std::int64_t QuotaLeaves = 10000;      // ... and leaves
    double RefusalLogPerSecond = 20; // refusal lines the log takes per second; the rest are counted
    bool AccessLog = false;       // one log line per answered request, not only per refusal
    // The origins of the pages that may call the service from a browser ("https://host"),
    // exactly as the browser sends them; a page of any other origin is refused. None by default.
    std::vector<std::string> AllowedOrigins;
    // The run verifier (starhaul-verify) the service runs for every run sent with its
    // recording; none: runs are answered 503. Each verification is its own process.
    std::string Verifier;
    int VerifierWorkers = 4;      // verifications at once
    double VerifierSeconds = 5;   // CPU seconds one may use (twice this of wall time)
    int VerifierMemoryMiB = 512;  // address space one may map
    // The shop's videos a player is paid for per UTC day: the service cannot see a video
    // watched, so their gold is bounded instead.
    int ShopVideosPerDay = 20;

    static constexpr std::size_t MIN_KEY_LENGTH = 32;
    // The game refuses answers over 4 MiB: a full record, with the braces, quotes and
    // commas of its leaves (at most 16 bytes each), must read back within that.
    static constexpr std::int64_t MAX_RECORD_ANSWER = 4 * 1024 * 1024 - 64 * 1024;
    static constexpr std::int64_t ANSWER_BYTES_PER_LEAF = 16;

    // Reads the file (none when path is empty) and the environment; nullopt with error
    // set when a member has the wrong type, a value is out of range or a key is missing.
    static std::optional<CloudConfig> Load(const std::string& path, std::string& error);
};

} // namespace cloud
