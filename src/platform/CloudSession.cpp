/*
 * Keeps one signed-in session with the hosted store and sends requests on its behalf. SignIn gets
 * a first access token and remembers the account; Authorised attaches that token to requests and,
 * when it is missing, due or refused, goes through _renew first. All requests pass through _send,
 * which tracks whether the service can be reached, and sign-in answers pass through _accept, which
 * takes over the tokens. The credentials are loaded once and saved after each accepted sign-in or
 * renewal, so the next run can carry on from them.
 */
#include "platform/CloudSession.h"

#include "engine/core/Log.h"
#include "platform/LocalGameService.h"
#include "platform/RandomHex.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

namespace platform
{
namespace
{
using Json = nlohmann::json;

constexpr std::size_t M_DEVICE_SECRET_BYTES = 32;

std::string _member(const Json& object, const char* name)
{
    const auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

CloudSession::CloudSession(std::string baseUrl, std::string credentialsPath)
    : m_http(std::move(baseUrl)), m_credentialsPath(std::move(credentialsPath))
{}

std::string CloudSession::Describe(const HttpResponse& response)
{
    // Status 0 means that no HTTP answer came, so there is no body to look into, only the
    // transport's error.
    if (response.Status == 0)
        return "no answer (" + response.Error + ")";
    const Json body = Json::parse(response.Body, nullptr, false);
    const std::string error = body.is_object() ? _member(body, "error") : std::string();
    return "status " + std::to_string(response.Status) + (error.empty() ? "" : " (" + error + ")");
}

AuthResult CloudSession::SignIn(Kind kind, const std::string& code)
{
    _loadCredentials();
    CloudCredentials::Account& account = _account(kind);
    // The anonymous account has an empty key, while a game-service account is told apart by the
    // account part of its code. The offline branch below compares this with the stored key.
    const std::string key = kind == Kind::ANONYMOUS ? std::string() : LocalGameService::AccountOf(code);
    HttpResponse response;
    if (kind == Kind::ANONYMOUS)
    {
        if (m_credentials.DeviceSecret.empty())
        {
            // Kept before it is sent: the service knows this device by it from then on.
            m_credentials.DeviceSecret = RandomHex(M_DEVICE_SECRET_BYTES);
            m_credentials.Save(m_credentialsPath);
        }
        response = _send("POST", "/v1/auth/anonymous",
                         Json{{"deviceSecret", m_credentials.DeviceSecret}}.dump(), {});
    }
    else
        response = _send("POST", "/v1/auth/game-service", Json{{"code", code}}.dump(), {});

    if (response.IsUnreachable())
    {
        // Offline, only the account that signed in last may continue: a code from another
        // game-service account has a different key and fails, rather than opening the stored
        // user's data.
        if (!account.UserId.empty() && account.Key == key)
        {
            engine::Log::Warning("[CloudSession.SignIn] The cloud service cannot be reached (" +
                                 Describe(response) + "): playing offline as the last signed-in user " +
                                 account.UserId);
            m_kind = kind;
            // With no token, the next Authorised call has to renew first, which turns this offline
            // sign-in into a real session once the service answers.
            m_accessToken.clear();
            return {RequestStatus::SUCCESS, CloudUser{account.UserId, account.DisplayName}, {}};
        }
        return {RequestStatus::FAILURE, std::nullopt,
                "offline: the cloud service cannot be reached (" + Describe(response) + ")"};
    }
    if (response.Status != 200)
        return {RequestStatus::FAILURE, std::nullopt, "the cloud service refused: " + Describe(response)};

    // Filled separately, with no UserId, so that _accept allows a user other than the stored one;
    // the stored account is replaced only after the answer has been accepted.
    CloudCredentials::Account signedIn;
    signedIn.Key = key;
    std::string error;
    if (!_accept(response, signedIn, error))
        return {RequestStatus::FAILURE, std::nullopt, error};
    account = std::move(signedIn);
    m_kind = kind;
    m_credentials.Save(m_credentialsPath);
    return {RequestStatus::SUCCESS, CloudUser{account.UserId, account.DisplayName}, {}};
}

HttpResponse CloudSession::Authorised(const char* method, const std::string& target, const std::string& body)
{
    // A failed renewal is handed back as the answer to the request itself, which is then not sent.
    if (m_accessToken.empty() || std::chrono::steady_clock::now() >= m_renewAt)
    {
        HttpResponse renewal = _renew();
        if (renewal.Status != 200)
            return renewal;
    }
    HttpResponse response = _send(method, target, body, m_accessToken);
    if (response.Status != 401)
        return response;
    // Expired (or refused after the service changed its keys): one renewal, one retry.
    HttpResponse renewal = _renew();
    if (renewal.Status != 200)
        return renewal;
    // A second 401 goes to the caller as it is, so a request is sent at most twice.
    return _send(method, target, body, m_accessToken);
}

HttpResponse CloudSession::_send(const char* method, const std::string& target, const std::string& body,
                                 const std::string& bearer)
{
    const auto now = std::chrono::steady_clock::now();
    // After a request without an answer, further ones fail at once until QUIET_SECONDS have
    // passed, so callers do not wait for the network each time. These quick failures do not move
    // m_unansweredAt, so they cannot prolong the pause.
    if (m_unanswered && now - m_unansweredAt < QUIET_SECONDS)
        return {0, {}, "the cloud service did not answer moments ago"};
    HttpResponse response = m_http.Send(method, target, body, bearer);
    const bool offline = response.IsUnreachable();
    m_unanswered = response.Status == 0;
    if (m_unanswered)
        m_unansweredAt = std::chrono::steady_clock::now();
    // The exchange yields the previous state, so a line is logged only when the service goes away
    // or comes back, not for each failed request.
    if (m_offline.exchange(offline) != offline)
    {
        if (offline)
            engine::Log::Warning("[CloudSession] The cloud service at " + m_http.BaseUrl() +
                                 " cannot be reached: " + Describe(response));
        else
            engine::Log::Info("[CloudSession] The cloud service at " + m_http.BaseUrl() + " answers again");
    }
    return response;
}

// Checks everything before changing anything: on false, the account and the current token are as
// they were. The caller saves the credentials.
bool CloudSession::_accept(const HttpResponse& response, CloudCredentials::Account& account,
                           std::string& error)
{
    const Json body = Json::parse(response.Body, nullptr, false);
    const std::string userId = body.is_object() ? _member(body, "userId") : std::string();
    const std::string accessToken = body.is_object() ? _member(body, "accessToken") : std::string();
    if (userId.empty() || accessToken.empty())
    {
        error = "the cloud service's answer is not a sign-in";
        return false;
    }
    // A renewal passes the stored account, and its user must stay the same; a new sign-in passes
    // an empty UserId and skips this check.
    if (!account.UserId.empty() && account.UserId != userId)
    {
        error = "the cloud service renewed the session for another user";
        return false;
    }
    account.UserId = userId;
    account.DisplayName = _member(body, "displayName");
    // An answer without a refresh token leaves the one already held in use.
    if (std::string refreshToken = _member(body, "refreshToken"); !refreshToken.empty())
        account.RefreshToken = std::move(refreshToken);
    m_accessToken = accessToken;
    // Renewed a tenth of its life (at most a minute) before it runs out, so that a request
    // is not first refused for an expired token; without a life given, only when refused.
    m_renewAt = std::chrono::steady_clock::time_point::max();
    if (const auto life = body.find("expiresIn"); life != body.end() && life->is_number_integer() &&
                                                  life->get<std::int64_t>() > 0)
    {
        // Capped at a year, so that a huge value cannot overflow the multiplication or the time
        // point. A life of 3600 s is renewed after 3540 s (the one-minute limit), one of 300 s
        // after 270 s (a tenth).
        const std::chrono::milliseconds lifetime(
            1000 * std::min<std::int64_t>(life->get<std::int64_t>(), 365LL * 24 * 3600));
        m_renewAt = std::chrono::steady_clock::now() + lifetime -
                    std::min<std::chrono::milliseconds>(std::chrono::seconds(60), lifetime / 10);
    }
    return true;
}

// Tries the refresh token first, then, for the anonymous account only, the device secret. A result
// of 200 means that m_accessToken is new; callers rely on that, so a 200 whose body was not
// accepted is returned as 401.
HttpResponse CloudSession::_renew()
{
    HttpResponse refused{401, {}, {}};
    if (!m_kind)
        return refused;
    _loadCredentials();
    CloudCredentials::Account& account = _account(*m_kind);
    std::string error;
    if (!account.RefreshToken.empty())
    {
        HttpResponse response =
            _send("POST", "/v1/auth/refresh", Json{{"refreshToken", account.RefreshToken}}.dump(), {});
        if (response.Status == 200 && _accept(response, account, error))
        {
            m_credentials.Save(m_credentialsPath);
            return response;
        }
        if (response.IsUnreachable())
            return response; // offline: said once, when the service went away
        // Only a 401 says that the refresh token itself was refused. Any other failure, such as a
        // 500, ends here and leaves the stored token for a later try.
        if (response.Status != 401)
        {
            engine::Log::Error("[CloudSession._renew] The session was not renewed: " +
                               (error.empty() ? Describe(response) : error));
            return response.Status == 200 ? refused : response;
        }
    }
    // A refused refresh token: the anonymous account signs in again with the device's secret.
    if (*m_kind == Kind::ANONYMOUS && !m_credentials.DeviceSecret.empty())
    {
        HttpResponse response = _send("POST", "/v1/auth/anonymous",
                                      Json{{"deviceSecret", m_credentials.DeviceSecret}}.dump(), {});
        if (response.Status == 200 && _accept(response, account, error))
        {
            m_credentials.Save(m_credentialsPath);
            return response;
        }
        if (response.IsUnreachable())
            return response;
        engine::Log::Error("[CloudSession._renew] The anonymous account did not sign in again: " +
                           (error.empty() ? Describe(response) : error));
        return response.Status == 200 ? refused : response;
    }
    // A game-service account gets here once its refresh token is missing or refused: a new sign-in
    // needs a fresh code, which this class does not keep.
    engine::Log::Error("[CloudSession._renew] The session has ended; the next start signs in again");
    m_accessToken.clear();
    return refused;
}

CloudCredentials::Account& CloudSession::_account(Kind kind)
{
    return kind == Kind::ANONYMOUS ? m_credentials.Anonymous : m_credentials.GameService;
}

void CloudSession::_loadCredentials()
{
    if (m_credentialsLoaded)
        return;
    // Set before loading, so the file is read once per session object even if that gives nothing;
    // from then on the copy in memory counts, and Save writes it over the file.
    m_credentialsLoaded = true;
    m_credentials = CloudCredentials::Load(m_credentialsPath);
}

} // namespace platform
