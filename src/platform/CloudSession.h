// The game's signed-in session with the hosted store, shared by its sign-in and its
// database: the HTTP connection, the access token and how to get a new one (the refresh
// token, or the device secret for the anonymous account). An access token is renewed
// shortly before the life the service gave it ("expiresIn") runs out, and one refused as
// expired anyway (a clock off, keys changed) is renewed once and the request sent again. When the service cannot be
// reached, a sign-in of a kind this device signed in with before gives the last known
// user, so that the game plays on its last known copy; the first sign-in of a kind needs
// the service. After a request got no answer at all (no connection, a time-out), requests
// in the next QUIET_SECONDS fail at once the same way, so that a run of reads offline does
// not wait out one time-out each. Used on the network's worker thread only, except IsOffline.
#pragma once

#include "platform/CloudAuth.h"
#include "platform/CloudCredentials.h"
#include "platform/HttpClient.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <string>

namespace platform
{

class CloudSession
{
public:
    enum class Kind
    {
        ANONYMOUS,
        GAME_SERVICE,
    };

    // baseUrl: the service's address; credentialsPath: the device's credentials file.
    CloudSession(std::string baseUrl, std::string credentialsPath);
    CloudSession(const CloudSession&) = delete;
    CloudSession& operator=(const CloudSession&) = delete;

    // Signs in with the service (code: the game service's server auth code, for
    // GAME_SERVICE); the result's user becomes the session's.
    AuthResult SignIn(Kind kind, const std::string& code);
    // Sends a request as the signed-in user (see the top of this file for renewals).
    // Status 401 when no user is signed in or no token could be had.
    HttpResponse Authorised(const char* method, const std::string& target, const std::string& body);

    static constexpr std::chrono::seconds QUIET_SECONDS{3};

    // The credentials file's name in the data folder.
    static constexpr const char* CREDENTIALS_FILE = "cloudCredentials.json";

    // The game is closing: reads and sign-ins end at once, writes have
    // HttpClient::CLOSING_BUDGET in all (HttpClient::Close). Any thread.
    void Close() { m_http.Close(); }

    // Whether the last request found the service unreachable. Any thread.
    bool IsOffline() const { return m_offline.load(); }

    // The "error" member of a refusal's body, with its status, for log lines.
    static std::string Describe(const HttpResponse& response);

private:
    HttpResponse _send(const char* method, const std::string& target, const std::string& body,
                       const std::string& bearer);
    bool _accept(const HttpResponse& response, CloudCredentials::Account& account, std::string& error);
    HttpResponse _renew();
    CloudCredentials::Account& _account(Kind kind);
    void _loadCredentials();

    HttpClient m_http;
    std::string m_credentialsPath;
    CloudCredentials m_credentials;
    bool m_credentialsLoaded = false;
    std::optional<Kind> m_kind; // the signed-in account
    std::string m_accessToken;  // empty until the service handed one out
    std::chrono::steady_clock::time_point m_renewAt = std::chrono::steady_clock::time_point::max();
    std::atomic<bool> m_offline{false};
    bool m_unanswered = false;                            // the last request got no answer
    std::chrono::steady_clock::time_point m_unansweredAt; // when
};

} // namespace platform
