/*
 * Builds the settings in layers: the struct's defaults, then the members a JSON file gives, then
 * the environment variables that are set and not empty. Types are checked while the file is read,
 * but most limits only on the merged result, so a value missing from the file may still come from
 * the environment. A failure ends in nullopt with a single message in error, the first fault met.
 */
#include "server/CloudConfig.h"

#include "server/GameServiceCode.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace cloud
{
namespace
{
using Json = nlohmann::json;

// Copies one member into a setting whose C++ type picks, at compile time, the JSON type demanded.
// An absent member keeps the default and counts as success; a misfit sets error and leaves the
// setting alone. Members of the file that no call asks for are ignored.
template <typename T> bool _read(const Json& file, const char* name, T& into, std::string& error)
{
    const auto member = file.find(name);
    if (member == file.end())
        return true;
    bool typeFits = false;
    // The order matters for bool, which is an integral type too: tested after the integers, a JSON
    // true would be refused. Integers must lie between 0 and 1'000'000'000, which lets them fit an
    // int as well as the 64-bit quotas; fractional settings need only be 0 or more.
    if constexpr (std::is_same_v<T, std::string>)
        typeFits = member->is_string();
    else if constexpr (std::is_same_v<T, std::vector<std::string>>)
        typeFits = member->is_array() && std::all_of(member->begin(), member->end(),
                                                     [](const Json& item) { return item.is_string(); });
    else if constexpr (std::is_same_v<T, bool>)
        typeFits = member->is_boolean();
    else if constexpr (std::is_integral_v<T>)
        typeFits = member->is_number_integer() && member->template get<std::int64_t>() >= 0 &&
                   member->template get<std::int64_t>() <= 1'000'000'000;
    else
        typeFits = member->is_number() && member->template get<double>() >= 0;
    if (!typeFits)
    {
        error = std::string("member \"") + name + "\" has the wrong type or is out of range";
        return false;
    }
    into = member->template get<T>();
    return true;
}

// An unset or empty variable leaves the setting as it is, so the environment can replace a value
// from the file but cannot clear it.
void _fromEnvironment(const char* name, std::string& into)
{
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0')
        into = value;
}
} // namespace

// The caller passes error in empty: the verdict at the end is read from it, so old text would make
// good settings fail.
std::optional<CloudConfig> CloudConfig::Load(const std::string& path, std::string& error)
{
    CloudConfig config;
    if (!path.empty())
    {
        std::ifstream in(path);
        if (!in)
        {
            error = "cannot open " + path;
            return std::nullopt;
        }
        std::stringstream text;
        text << in.rdbuf();
        // Parsing without exceptions turns a syntax error into a discarded value, which is not an
        // object either, so both faults end in the message below.
        const Json file = Json::parse(text.str(), nullptr, false);
        if (!file.is_object())
        {
            error = path + " is not a JSON object";
            return std::nullopt;
        }
        // The chain stops at the first member that does not fit, so error names that one. Members
        // read before it are lost with config, which is not returned.
        if (!_read(file, "Database", config.Database, error) ||
            !_read(file, "DatabaseReplicas", config.DatabaseReplicas, error) ||
            !_read(file, "ReplicaConnections", config.ReplicaConnections, error) ||
            !_read(file, "Listen", config.Listen, error) || !_read(file, "Port", config.Port, error) ||
            !_read(file, "TokenKey", config.TokenKey, error) ||
            !_read(file, "GameServicePublicKey", config.GameServicePublicKey, error) ||
            !_read(file, "AccessTokenSeconds", config.AccessTokenSeconds, error) ||
            !_read(file, "RefreshTokenSeconds", config.RefreshTokenSeconds, error) ||
            !_read(file, "RateBurst", config.RateBurst, error) ||
            !_read(file, "RatePerSecond", config.RatePerSecond, error) ||
            !_read(file, "SignInBurst", config.SignInBurst, error) ||
            !_read(file, "SignInPerSecond", config.SignInPerSecond, error) ||
            !_read(file, "TrustedProxies", config.TrustedProxies, error) ||
            !_read(file, "Threads", config.Threads, error) ||
            !_read(file, "MaxConnections", config.MaxConnections, error) ||
            !_read(file, "RequestSeconds", config.RequestSeconds, error) ||
            !_read(file, "IdleSeconds", config.IdleSeconds, error) ||
            !_read(file, "DatabaseConnections", config.DatabaseConnections, error) ||
            !_read(file, "DatabaseSeconds", config.DatabaseSeconds, error) ||
            !_read(file, "QuotaBytes", config.QuotaBytes, error) ||
            !_read(file, "QuotaLeaves", config.QuotaLeaves, error) ||
            !_read(file, "RefusalLogPerSecond", config.RefusalLogPerSecond, error) ||
            !_read(file, "AccessLog", config.AccessLog, error) ||
            !_read(file, "AllowedOrigins", config.AllowedOrigins, error) ||

            !_read(file, "Verifier", config.Verifier, error) ||
            !_read(file, "VerifierWorkers", config.VerifierWorkers, error) ||
            !_read(file, "VerifierSeconds", config.VerifierSeconds, error) ||
            !_read(file, "VerifierMemoryMiB", config.VerifierMemoryMiB, error) ||
            !_read(file, "ShopVideosPerDay", config.ShopVideosPerDay, error))
        {
            error = path + ": " + error;
            return std::nullopt;
        }
    }
    // The environment comes after the file so that it wins, and before the checks so that its
    // values are held to the same limits.
    _fromEnvironment("STARHAUL_CLOUD_DATABASE", config.Database);
    _fromEnvironment("STARHAUL_CLOUD_DATABASE_REPLICAS", config.DatabaseReplicas);
    _fromEnvironment("STARHAUL_CLOUD_TOKEN_KEY", config.TokenKey);
    _fromEnvironment("STARHAUL_CLOUD_GAME_SERVICE_PUBLIC_KEY", config.GameServicePublicKey);
    if (const char* port = std::getenv("STARHAUL_CLOUD_PORT"); port != nullptr && *port != '\0')
        config.Port = std::atoi(port);

    // A single chain, so one fault is reported at a time. The public key is checked only when
    // there is one, as the service may run without it. The quota test asks whether a full record
    // can be read back: the defaults give 1048576 + 10000 x 16 = 1208576, well under the limit of
    // 4128768. Values from the file stop at 1'000'000'000, so this sum cannot overflow 64 bits.
    // The 17 in its message is the smallest sum, one byte and one leaf.
    if (config.Database.empty())
        error = "no database connection string (\"Database\" or STARHAUL_CLOUD_DATABASE)";
    else if (config.TokenKey.size() < MIN_KEY_LENGTH)
        error = "the token key (\"TokenKey\" or STARHAUL_CLOUD_TOKEN_KEY) is missing or shorter than " +
                std::to_string(MIN_KEY_LENGTH) + " characters";
    else if (const std::string fault = config.GameServicePublicKey.empty()
                                           ? ""
                                           : GameServiceCode::CheckPublicKey(config.GameServicePublicKey);
             !fault.empty())
        error = "the game service's public key (\"GameServicePublicKey\") " + fault;
    else if (config.Port < 0 || config.Port > 65535)
        error = "the port is out of range";
    else if (config.Threads < 1 || config.DatabaseConnections < 1 || config.ReplicaConnections < 1 ||
             config.AccessTokenSeconds < 1 || config.RefreshTokenSeconds < 1 || config.RateBurst < 1 ||
             config.MaxConnections < 1 || config.SignInBurst < 1)
        error = "Threads, DatabaseConnections, ReplicaConnections, MaxConnections, token lifetimes, "
                "RateBurst and SignInBurst must be at least 1";
    else if (config.RequestSeconds < 0.1 || config.IdleSeconds < 0.1 || config.DatabaseSeconds < 0.1)
        error = "RequestSeconds, IdleSeconds and DatabaseSeconds must be at least 0.1";
    else if (config.QuotaBytes < 1 || config.QuotaLeaves < 1 ||
             config.QuotaBytes + config.QuotaLeaves * ANSWER_BYTES_PER_LEAF > MAX_RECORD_ANSWER)
        error = "QuotaBytes + 16 x QuotaLeaves must be between 17 and " + std::to_string(MAX_RECORD_ANSWER) +
                ": the game must be able to read a full record back";
    else if (config.VerifierWorkers < 1 || config.VerifierSeconds < 1 || config.VerifierMemoryMiB < 64)
        error = "VerifierWorkers and VerifierSeconds must be at least 1, VerifierMemoryMiB at least 64";
    else if (config.ShopVideosPerDay < 0)
        error = "ShopVideosPerDay must be 0 or more";
    if (!error.empty())
        return std::nullopt;
    return config;
}

} // namespace cloud
