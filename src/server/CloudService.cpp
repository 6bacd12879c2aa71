#include "server/CloudService.h"

#include "server/CloudLog.h"
#include "server/Crypto.h"
#include "server/GameServiceCode.h"
#include "server/NodePath.h"

#include <chrono>
#include <cmath>

namespace cloud
{
namespace
{
using Json = nlohmann::json;

constexpr const char* USERS = "users";
constexpr const char* DEVICE_CREDENTIAL = "device";
constexpr const char* GAME_SERVICE_CREDENTIAL = "local-game-service";
constexpr std::size_t MIN_DEVICE_SECRET = 32;
constexpr std::size_t MAX_DEVICE_SECRET = 256;
constexpr std::size_t REFRESH_TOKEN_BYTES = 32;
constexpr std::size_t USER_ID_BYTES = 16;
constexpr std::size_t MAX_LOGGED_PATH = 300;

// What the answer log line says about the request it answers; each request runs on one
// thread from routing to log, so a thread-local note carries it there.
struct RequestNote
{
    std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();
    std::string User;
    std::string Reason;
};
thread_local RequestNote t_note;

std::int64_t _now()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void _reply(httplib::Response& res, int status, const Json& body)
{
    res.status = status;
    res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json");
}

void _refuse(httplib::Response& res, int status, const std::string& reason, const std::string& error = {})
{
    t_note.Reason = reason;
    _reply(res, status, {{"error", error.empty() ? reason : error}});
}

// 503 when the database cannot be reached (the client keeps its writes and tries later),
// 500 when it refused.
void _refuseStored(httplib::Response& res, PgStatus status, const std::string& error)
{
    if (status == PgStatus::UNAVAILABLE)
        _refuse(res, 503, "database unavailable: " + error, "database unavailable");
    else
        _refuse(res, 500, "database error: " + error, "internal error");
}

bool _isHex(const std::string& text)
{
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

const std::string* _stringMember(const Json& body, const char* name)
{
    const auto member = body.find(name);
    return member != body.end() && member->is_string() ? member->get_ptr<const std::string*>() : nullptr;
}

const char* _defaultReason(int status)
{
    switch (status)
    {
    case 400:
        return "bad request";
    case 404:
        return "no such route";
    case 405:
        return "method not allowed";
    case 413:
        return "body larger than 256 KiB";
    case 414:
        return "request line too long";
    default:
        return "refused";
    }
}
} // namespace

CloudService::CloudService(const CloudConfig& config, CloudStore& store)
    : m_config(config), m_store(store), m_tokens(config.TokenKey, config.AccessTokenSeconds)
{
    const auto threads = static_cast<std::size_t>(config.Threads);
    m_server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    m_server.set_payload_max_length(MAX_BODY_BYTES);
    m_server.set_keep_alive_max_count(1000);
    m_server.set_keep_alive_timeout(5);
    m_server.set_read_timeout(5);
    m_server.set_write_timeout(5);
    m_server.set_tcp_nodelay(true);
    _routes();
}

bool CloudService::Bind()
{
    return m_server.bind_to_port(m_config.Listen, m_config.Port);
}

void CloudService::Serve()
{
    m_server.listen_after_bind();
}

void CloudService::Stop()
{
    m_server.stop();
}

void CloudService::_routes()
{
    m_server.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        t_note = RequestNote{};
        return httplib::Server::HandlerResponse::Unhandled;
    });
    m_server.set_logger(
        [this](const httplib::Request& req, const httplib::Response& res) { _logAnswer(req, res); });
    m_server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty())
            _refuse(res, res.status, _defaultReason(res.status));
    });
    m_server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr error) {
            std::string what = "unknown";
            try
            {
                std::rethrow_exception(error);
            }
            catch (const std::exception& e)
            {
                what = e.what();
            }
            catch (...)
            {}
            _refuse(res, 500, "exception: " + what, "internal error");
        });

    m_server.Get("/health", [this](const httplib::Request&, httplib::Response& res) { _health(res); });
    m_server.Post("/v1/auth/anonymous", [this](const httplib::Request& req, httplib::Response& res) {
        _signInAnonymously(req, res);
    });
    m_server.Post("/v1/auth/game-service", [this](const httplib::Request& req, httplib::Response& res) {
        _signInWithGameService(req, res);
    });
    m_server.Post("/v1/auth/refresh",
                  [this](const httplib::Request& req, httplib::Response& res) { _refresh(req, res); });
    m_server.Get("/v1/nodes/(.*)",
                 [this](const httplib::Request& req, httplib::Response& res) { _readNode(req, res); });
    m_server.Put("/v1/nodes/(.*)",
                 [this](const httplib::Request& req, httplib::Response& res) { _writeNode(req, res); });
}

void CloudService::_health(httplib::Response& res)
{
    if (m_store.Ping())
        _reply(res, 200, {{"status", "ok"}});
    else
    {
        t_note.Reason = "database unavailable";
        _reply(res, 503, {{"status", "unavailable"}});
    }
}

void CloudService::_signInAnonymously(const httplib::Request& req, httplib::Response& res)
{
    Json body;
    if (!_parseBody(req, res, body))
        return;
    const std::string* secret = _stringMember(body, "deviceSecret");
    if (secret == nullptr || secret->size() < MIN_DEVICE_SECRET || secret->size() > MAX_DEVICE_SECRET ||
        !_isHex(*secret))
    {
        _refuse(res, 400, "deviceSecret must be 32 to 256 hex characters");
        return;
    }
    // Only a hash of the secret is kept: a stolen table signs nobody in.
    const std::string refreshToken = Crypto::RandomHex(REFRESH_TOKEN_BYTES);
    _session(res,
             m_store.SignIn(DEVICE_CREDENTIAL, Crypto::Sha256Hex(*secret), Crypto::RandomHex(USER_ID_BYTES),
                            "", Crypto::Sha256Hex(refreshToken), m_config.RefreshTokenSeconds),
             refreshToken);
}

void CloudService::_signInWithGameService(const httplib::Request& req, httplib::Response& res)
{
    Json body;
    if (!_parseBody(req, res, body))
        return;
    const std::string* code = _stringMember(body, "code");
    if (code == nullptr)
    {
        _refuse(res, 400, "code must be a text");
        return;
    }
    std::string error;
    const std::optional<std::string> player =
        GameServiceCode::Verify(*code, m_config.GameServiceCodeKey, _now(), error);
    if (!player)
    {
        _refuse(res, 401, error);
        return;
    }
    const std::string refreshToken = Crypto::RandomHex(REFRESH_TOKEN_BYTES);
    _session(res,
             m_store.SignIn(GAME_SERVICE_CREDENTIAL, *player, Crypto::RandomHex(USER_ID_BYTES), *player,
                            Crypto::Sha256Hex(refreshToken), m_config.RefreshTokenSeconds),
             refreshToken);
}

void CloudService::_refresh(const httplib::Request& req, httplib::Response& res)
{
    Json body;
    if (!_parseBody(req, res, body))
        return;
    const std::string* presented = _stringMember(body, "refreshToken");
    if (presented == nullptr || presented->size() != 2 * REFRESH_TOKEN_BYTES || !_isHex(*presented))
    {
        _refuse(res, 401, "malformed refresh token", "invalid refresh token");
        return;
    }
    const std::string refreshToken = Crypto::RandomHex(REFRESH_TOKEN_BYTES);
    Stored<std::optional<Account>> account = m_store.RotateRefresh(
        Crypto::Sha256Hex(*presented), Crypto::Sha256Hex(refreshToken), m_config.RefreshTokenSeconds);
    if (account.Status == PgStatus::OK && !account.Value)
    {
        _refuse(res, 401, "unknown, used or expired refresh token", "invalid refresh token");
        return;
    }
    _session(res, {account.Status, account.Value.value_or(Account{}), account.Error}, refreshToken);
}

void CloudService::_readNode(const httplib::Request& req, httplib::Response& res)
{
    std::string userId, path;
    std::size_t depth = 0;
    if (!_authenticate(req, res, userId) || !_admit(res, userId) ||
        !_nodePath(req, res, userId, false, path, depth))
        return;
    // Only the players' own records change under them; the difficulty records may come
    // from a standby.
    const bool ownRecord = path.compare(0, std::string_view(USERS).size(), USERS) == 0;
    Stored<Json> subtree = m_store.ReadSubtree(path, !ownRecord);
    if (subtree.Status != PgStatus::OK)
    {
        _refuseStored(res, subtree.Status, subtree.Error);
        return;
    }
    _reply(res, 200, {{"value", std::move(subtree.Value)}});
}

void CloudService::_writeNode(const httplib::Request& req, httplib::Response& res)
{
    std::string userId, path;
    std::size_t depth = 0;
    Json body;
    if (!_authenticate(req, res, userId) || !_admit(res, userId) ||
        !_nodePath(req, res, userId, true, path, depth) || !_parseBody(req, res, body))
        return;
    const std::string* clientId = _stringMember(body, "clientId");
    const auto seq = body.find("seq");
    if (!body.contains("value") || clientId == nullptr || !NodePath::CheckSegment(*clientId).empty() ||
        seq == body.end() || !seq->is_number_integer() || seq->get<std::int64_t>() < 0)
    {
        _refuse(
            res, 400,
            "a write needs \"value\", \"clientId\" (1-128 of A-Z a-z 0-9 _ -) and \"seq\" (an integer >= 0)");
        return;
    }
    std::vector<NodeLeaf> leaves;
    std::string error;
    if (const TreeFault fault = NodeTree::Flatten(body["value"], path, depth, leaves, error);
        fault != TreeFault::NONE)
    {
        _refuse(res, fault == TreeFault::TOO_DEEP ? 413 : 400, error);
        return;
    }
    Stored<bool> applied = m_store.WriteSubtree(userId, *clientId, seq->get<std::int64_t>(), path, leaves);
    if (applied.Status != PgStatus::OK)
    {
        _refuseStored(res, applied.Status, applied.Error);
        return;
    }
    if (applied.Value)
        _reply(res, 200, {{"applied", true}});
    else
        _reply(res, 200, {{"applied", false}, {"duplicate", true}});
}

bool CloudService::_parseBody(const httplib::Request& req, httplib::Response& res, Json& body)
{
    if (NodeTree::NestingDepth(req.body) > NodeTree::MAX_NESTING)
    {
        _refuse(res, 413, "body nested deeper than " + std::to_string(NodeTree::MAX_NESTING));
        return false;
    }
    body = Json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object())
    {
        _refuse(res, 400, "the body is not a JSON object");
        return false;
    }
    return true;
}

bool CloudService::_authenticate(const httplib::Request& req, httplib::Response& res, std::string& userId)
{
    static constexpr std::string_view BEARER = "Bearer ";
    const std::string header = req.get_header_value("Authorization");
    if (header.compare(0, BEARER.size(), BEARER) != 0 || header.size() == BEARER.size())
    {
        _refuse(res, 401, "missing bearer token");
        return false;
    }
    switch (m_tokens.Verify(header.substr(BEARER.size()), _now(), userId))
    {
    case TokenCheck::VALID:
        t_note.User = userId;
        return true;
    case TokenCheck::EXPIRED:
        t_note.User = userId;
        _refuse(res, 401, "expired access token", "token_expired");
        return false;
    case TokenCheck::INVALID:
        break;
    }
    userId.clear();
    _refuse(res, 401, "invalid access token", "invalid token");
    return false;
}

bool CloudService::_admit(httplib::Response& res, const std::string& userId)
{
    Stored<bool> admitted = m_store.TakeRequest(userId, m_config.RateBurst, m_config.RatePerSecond);
    if (admitted.Status != PgStatus::OK)
    {
        _refuseStored(res, admitted.Status, admitted.Error);
        return false;
    }
    if (!admitted.Value)
        _refuse(res, 429, "too many requests for this user");
    return admitted.Value;
}

bool CloudService::_nodePath(const httplib::Request& req, httplib::Response& res, const std::string& userId,
                             bool write, std::string& path, std::size_t& depth)
{
    path = req.matches[1];
    std::vector<std::string> segments;
    if (std::string fault = NodePath::Split(path, segments); !fault.empty())
    {
        _refuse(res, 400, fault);
        return false;
    }
    depth = segments.size();
    // A player owns users/<own id> and everything below it; the difficulty records are
    // read by everyone and written only by the administrator's load.
    if (segments[0] == USERS)
    {
        if (segments.size() >= 2 && segments[1] == userId)
            return true;
        _refuse(res, 403, "another user's node");
        return false;
    }
    if (segments[0] == "Difficulties" || segments[0] == "Difficulties_test")
    {
        if (!write)
            return true;
        _refuse(res, 403, "read-only node");
        return false;
    }
    _refuse(res, 403, "no such top-level node");
    return false;
}

void CloudService::_session(httplib::Response& res, const Stored<Account>& account,
                            const std::string& refreshToken)
{
    if (account.Status != PgStatus::OK)
    {
        _refuseStored(res, account.Status, account.Error);
        return;
    }
    t_note.User = account.Value.UserId;
    _reply(res, 200,
           {{"userId", account.Value.UserId},
            {"displayName", account.Value.DisplayName},
            {"accessToken", m_tokens.Issue(account.Value.UserId, _now())},
            {"expiresIn", m_tokens.LifetimeSeconds()},
            {"refreshToken", refreshToken}});
}

void CloudService::_logAnswer(const httplib::Request& req, const httplib::Response& res)
{
    const bool refused = res.status >= 400;
    if (refused || m_config.AccessLog)
    {
        const double millis =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t_note.Start)
                .count();
        Json fields = {{"method", req.method},
                       {"path", req.path.substr(0, MAX_LOGGED_PATH)},
                       {"status", res.status},
                       {"ms", std::round(millis * 100) / 100}};
        if (!t_note.User.empty())
            fields["user"] = t_note.User;
        if (refused)
            fields["reason"] = t_note.Reason.empty() ? _defaultReason(res.status) : t_note.Reason;
        if (res.status >= 500)
            CloudLog::Error("refused", std::move(fields));
        else if (refused)
            CloudLog::Warning("refused", std::move(fields));
        else
            CloudLog::Info("request", std::move(fields));
    }
    t_note = RequestNote{};
}

} // namespace cloud
