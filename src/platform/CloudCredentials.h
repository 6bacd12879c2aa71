// What this device keeps to sign in to the hosted store again: its device secret and,
// for each kind of sign-in, the last user and its refresh token. One JSON file in the
// data folder, readable and writable by its owner only (mode 0600), replaced whole
// (temporary file, then rename). Its secrets never reach the log.
#pragma once

#include <string>

namespace platform
{

struct CloudCredentials
{
    struct Account
    {
        std::string Key;    // which account: the game-service account's part of its code
        std::string UserId; // the hosted store's user
        std::string DisplayName;
        std::string RefreshToken; // exchanged for a new access token
    };

    // Reads path; a missing file gives empty credentials, a damaged one too (not JSON, or
    // a member of the wrong type): that file is moved aside (KeptAs) with one warning.
    static CloudCredentials Load(const std::string& path);
    // Writes path with mode 0600; false (logged, without any secret) when that failed.
    bool Save(const std::string& path) const;

    std::string DeviceSecret; // signs the anonymous user in again; made once per device
    Account Anonymous;
    Account GameService;
    std::string KeptAs; // Load: the name a damaged file was moved aside as; never saved
};

} // namespace platform
