/*
 * Answers the service's HTTP API. The front hands a complete request to _handle, which routes it
 * to a handler; the handler checks the caller and the request budget, asks the store or the run
 * desk, and writes a JSON answer. The helpers that return bool have already filled the refusal
 * when they return false, so the handler just returns. A thread-local note collects the user and
 * the reason on the way, for the log line written last. Sign-in routes are budgeted by client
 * address and the other /v1 routes by user, while the health check and preflights take no budget.
 */
#include "server/CloudService.h"

#include "server/CloudLog.h"
#include "server/Crypto.h"
#include "server/EarnedFields.h"
#include "server/GameServiceCode.h"
#include "server/NodePath.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string_view>

namespace cloud
{
namespace
{
using Json = nlohmann::json;

constexpr const char* USERS = "users";
constexpr const char* NODES_ROUTE = "/v1/nodes/"; // followed by the node's path
constexpr const char* DEVICE_CREDENTIAL = "device";
constexpr const char* GAME_SERVICE_CREDENTIAL = "local-game-service";
constexpr std::size_t MIN_DEVICE_SECRET = 32;
constexpr std::size_t MAX_DEVICE_SECRET = 256;
// Written as hex this makes 64 characters, the length _refresh demands of a token presented to it.
constexpr std::size_t REFRESH_TOKEN_BYTES = 32;
constexpr std::size_t USER_ID_BYTES = 16;
constexpr std::size_t MAX_LOGGED_PATH = 300;
constexpr auto HEALTH_DATABASE_LIMIT = std::chrono::milliseconds(800);
constexpr int M_JUDGING_ATTEMPTS = 3; // a write judged against a record that keeps changing

// What the answer log line says about the request it answers; each request runs on one
// thread from routing to log, so a thread-local note carries it there.
struct RequestNote
{
    std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();
    std::string User;
    std::string Reason;
};
// The thread goes on to serve other requests, so the note is reset when a request enters and again
// once its line is logged; otherwise one player's id could show up in another's line.
thread_local RequestNote t_note;

// Unix seconds from the system clock, the unit the tokens and codes are checked in. Durations use
// the steady clock instead, which does not jump when the time is set.
std::int64_t _now()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Bytes that are not valid UTF-8 are replaced while dumping. The library's default is to throw,
// which would turn an answer quoting such text into an exception.
void _reply(httplib::Response& res, int status, const Json& body)
{
    res.status = status;
    res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json");
}

// The reason goes to the log and the error to the client, who gets the reason when no error is
// given. Pass both where the log should say more than the client hears, as with the text of an
// exception.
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

// Rounds rather than truncates, so a product that lands a hair below 100 still becomes 100 ms.
std::chrono::milliseconds _millis(double seconds)
{
    return std::chrono::milliseconds(static_cast<std::int64_t>(std::llround(seconds * 1000)));
}

// 413 with the quota in the answer, so that the game's log says what the limit is.
void _refuseOverQuota(httplib::Response& res, const Quota& quota)
{
    const std::string reason = "the player's record would hold more than " + std::to_string(quota.Bytes) +
                               " bytes or " + std::to_string(quota.Leaves) + " leaves";
    t_note.Reason = reason;
    _reply(res, 413, {{"error", reason}, {"quotaBytes", quota.Bytes}, {"quotaLeaves", quota.Leaves}});
}

// An empty text passes, so both callers check the length before they rely on this.
bool _isHex(const std::string& text)
{
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

// Gives null for a missing member and for one that is not a string. The pointer leads into body,
// so it holds only while body lives and is not changed.
const std::string* _stringMember(const Json& body, const char* name)
{
    const auto member = body.find(name);
    return member != body.end() && member->is_string() ? member->get_ptr<const std::string*>() : nullptr;
}

// Words for a refusal known by its status alone: _route sets 404 and 405 without a body, and
// _handle fills it in from here.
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
    case 408:
        return "the request did not arrive whole in time";
    case 413:
        return "body larger than 256 KiB";
    default:
        return "refused";
    }
}
} // namespace

// The second figure given to the refusal log is its rate but at least 1, so a rate of 20 gives 20
// and a rate of 0.2 still gives one whole line. Both callbacks capture this, so the service must
// stay at its address for as long as the front may call them.
CloudService::CloudService(const CloudConfig& config, CloudStore& store)
    : m_config(config), m_store(store), m_tokens(config.TokenKey, config.AccessTokenSeconds),
      m_refusalLog(config.RefusalLogPerSecond, std::max(1.0, config.RefusalLogPerSecond)),
      m_verifier(VerifierSettings{.Program = config.Verifier,
                                  .Workers = static_cast<std::size_t>(config.VerifierWorkers),
                                  .Seconds = config.VerifierSeconds,
                                  .MemoryMiB = static_cast<std::size_t>(config.VerifierMemoryMiB)}),
      m_runs(store.Pool()), m_daily(store.Pool()), m_runDesk(m_verifier, m_runs, m_daily, config.ShopVideosPerDay),
      m_front(
          HttpFrontSettings{.Limits = {.MaxBodyBytes = MAX_BODY_BYTES},
                            .RequestDeadline = _millis(config.RequestSeconds),
                            .IdleDeadline = _millis(config.IdleSeconds),
                            .MaxConnections = static_cast<std::size_t>(config.MaxConnections),
                            .Threads = static_cast<std::size_t>(config.Threads)},
          [this](httplib::Request& req, httplib::Response& res) { _handle(req, res); },
          [this](const httplib::Request& req, httplib::Response& res, const std::string& reason) {
              _refused(req, res, reason);
          })
{}

bool CloudService::Bind()
{
    return m_front.Bind(m_config.Listen, m_config.Port);
}

void CloudService::Serve()
{
    m_front.Serve();
}

void CloudService::Stop()
{
    m_front.Stop();
}

// Exceptions stop here and become a 500 whose details go only to the log. The cross-origin headers
// are added after that, so that a page can read refusals as well as successes. Logging comes last
// because it clears the note the earlier steps fill.
void CloudService::_handle(httplib::Request& req, httplib::Response& res)
{
    t_note = RequestNote{};
    try
    {
        _route(req, res);
    }
    catch (const std::exception& e)
    {
        _refuse(res, 500, std::string("exception: ") + e.what(), "internal error");
    }
    catch (...)
    {
        _refuse(res, 500, "exception: unknown", "internal error");
    }
    // A response starts with a negative status in httplib, so a handler that set none is answered
    // as a failure and not sent as it is.
    if (res.status < 0)
        res.status = 500;
    if (res.status >= 400 && res.body.empty())
        _refuse(res, res.status, _defaultReason(res.status));
    // A page of a configured origin may read the answers; the browser keeps them from any other.
    if (req.method != "OPTIONS" && _isAllowedOrigin(req)) // a preflight answers for itself
    {
        res.set_header("Access-Control-Allow-Origin", req.get_header_value("Origin"));
        // The allowed origin is echoed and differs between callers, so caches must keep the
        // answers apart by Origin.
        res.set_header("Vary", "Origin");
    }
    _logAnswer(req, res);
}

// Answers a request the front turned away by itself, without routing. The status must already be
// in res, since it is passed on as it stands. The note starts here, so the logged time does not
// include the wait before the refusal.
void CloudService::_refused(const httplib::Request& req, httplib::Response& res, const std::string& reason)
{
    t_note = RequestNote{};
    _refuse(res, res.status, reason);
    _logAnswer(req, res);
}

// A known path whose method does not fit drops out of the chain to the 405 at the end; an unknown
// path leaves early with 404. The node route is matched by its prefix, because rfind from position
// 0 can only match at the start, and the rest of the path names the node.
void CloudService::_route(httplib::Request& req, httplib::Response& res)
{
    const bool get = req.method == "GET", post = req.method == "POST", put = req.method == "PUT";
    if (req.method == "OPTIONS")
        return _preflight(req, res); // a page's cross-origin preflight, on any path
    if (req.path == "/health")
    {
        if (get)
            return _health(res);
    }
    else if (req.path == "/v1/auth/anonymous" || req.path == "/v1/auth/game-service" ||
             req.path == "/v1/auth/refresh")
    {
        if (post && req.path == "/v1/auth/anonymous")
            return _signInAnonymously(req, res);
        if (post && req.path == "/v1/auth/game-service")
            return _signInWithGameService(req, res);
        if (post)
            return _refresh(req, res);
    }
    else if (req.path == "/v1/runs")
    {
        if (post)
            return _submitRun(req, res);
    }
    else if (req.path == "/v1/rewards")
    {
        if (post)
            return _claimReward(req, res);
    }
    else if (req.path == "/v1/leaderboard")
    {
        if (get)
            return _readLeaderboard(req, res);
    }
    else if (req.path == "/v1/runs/daily")
    {
        if (post)
            return _submitDailyRun(req, res);
    }
    else if (req.path == "/v1/leaderboard/daily")
    {
        if (get)
            return _readDailyBoard(req, res);
    }
    else if (req.path.rfind(NODES_ROUTE, 0) == 0)
    {
        if (get)
            return _readNode(req, res);
        if (put)
            return _writeNode(req, res);
    }
    else
    {
        res.status = 404;
        return;
    }
    res.status = 405;
}

// The comparison is exact, so scheme, case and port count. A request without an Origin header
// gives an empty text and is not allowed, whatever the list holds.
bool CloudService::_isAllowedOrigin(const httplib::Request& req) const
{
    const std::string origin = req.get_header_value("Origin");
    const std::vector<std::string>& allowed = m_config.AllowedOrigins;
    return !origin.empty() && std::find(allowed.begin(), allowed.end(), origin) != allowed.end();
}

// Browsers send a preflight without the access token, so it is answered before any authentication.
// It sets its own origin headers, since _handle leaves OPTIONS out, and lets the browser reuse the
// answer for 600 seconds, ten minutes.
void CloudService::_preflight(const httplib::Request& req, httplib::Response& res)
{
    const std::string method = req.get_header_value("Access-Control-Request-Method");
    if (!_isAllowedOrigin(req) || (method != "GET" && method != "POST" && method != "PUT"))
    {
        _refuse(res, 403, "cross-origin call from an origin that is not configured");
        return;
    }
    res.status = 204;
    res.set_header("Access-Control-Allow-Origin", req.get_header_value("Origin"));
    res.set_header("Vary", "Origin");
    res.set_header("Access-Control-Allow-Methods", "GET, POST, PUT");
    res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
    res.set_header("Access-Control-Max-Age", "600");
}

void CloudService::_health(httplib::Response& res)
{
    // A balancer's check must hear back quickly whether or not the database does.
    if (m_store.Ping(HEALTH_DATABASE_LIMIT))
        _reply(res, 200, {{"status", "ok"}});
    else
    {
        // The note is set by hand because this body carries a status member and not the error
        // member _refuse would write.
        t_note.Reason = "database unavailable";
        _reply(res, 503, {{"status", "unavailable"}});
    }
}

void CloudService::_signInAnonymously(const httplib::Request& req, httplib::Response& res)
{
    Json body;
    // The budget is taken before the body is parsed, so malformed sign-ins count against the
    // address too.
    if (!_admitSignIn(req, res) || !_parseBody(req, res, body))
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
    // The new user id is an offer to the store; _session answers with the id of the account that
    // comes back. The store gets the hash of the refresh token, while the plain text goes only to
    // the client.
    _session(res,
             m_store.SignIn(DEVICE_CREDENTIAL, Crypto::Sha256Hex(*secret), Crypto::RandomHex(USER_ID_BYTES),
                            "", Crypto::Sha256Hex(refreshToken), m_config.RefreshTokenSeconds),
             refreshToken);
}

void CloudService::_signInWithGameService(const httplib::Request& req, httplib::Response& res)
{
    Json body;
    if (!_admitSignIn(req, res) || !_parseBody(req, res, body))
        return;
    const std::string* code = _stringMember(body, "code");
    if (code == nullptr)
    {
        _refuse(res, 400, "code must be a text");
        return;
    }
    std::string error;
    // The code is verified before it touches the database, so one that fails its checks is not
    // recorded as spent.
    const std::optional<GameServiceClaims> claims =
        GameServiceCode::Verify(*code, m_config.GameServicePublicKey, _now(), error);
    if (!claims)
    {
        _refuse(res, 401, error);
        return;
    }
    // Spending comes before the sign-in so that one code cannot open two sessions. The price is
    // that a sign-in failing after this point has used up its code, and the client needs a new
    // one.
    const Stored<bool> spent = m_store.SpendCode(claims->CodeId, claims->Expiry);
    if (spent.Status != PgStatus::OK)
    {
        _refuseStored(res, spent.Status, spent.Error);
        return;
    }
    if (!spent.Value)
    {
        _refuse(res, 401, "game-service code used before");
        return;
    }
    const std::string refreshToken = Crypto::RandomHex(REFRESH_TOKEN_BYTES);
    _session(res,
             m_store.SignIn(GAME_SERVICE_CREDENTIAL, claims->Player, Crypto::RandomHex(USER_ID_BYTES),
                            claims->Player, Crypto::Sha256Hex(refreshToken), m_config.RefreshTokenSeconds),
             refreshToken);
}

// Trades a refresh token for a new pair. The client hears the same words for a malformed token as
// for an unknown, used or expired one; only the log tells them apart.
void CloudService::_refresh(const httplib::Request& req, httplib::Response& res)
{
    Json body;
    if (!_admitSignIn(req, res) || !_parseBody(req, res, body))
        return;
    const std::string* presented = _stringMember(body, "refreshToken");
    // The shape is checked first, 64 hex characters, so that a text which cannot be one of these
    // tokens costs no lookup.
    if (presented == nullptr || presented->size() != 2 * REFRESH_TOKEN_BYTES || !_isHex(*presented))
    {
        _refuse(res, 401, "malformed refresh token", "invalid refresh token");
        return;
    }
    const std::string refreshToken = Crypto::RandomHex(REFRESH_TOKEN_BYTES);
    Stored<std::optional<Account>> account = m_store.RotateRefresh(
        Crypto::Sha256Hex(*presented), Crypto::Sha256Hex(refreshToken), m_config.RefreshTokenSeconds);
    // An OK status without an account means that no usable token matched. A database failure also
    // has no account, but it passes this test and is refused by _session with 503 or 500.
    if (account.Status == PgStatus::OK && !account.Value)
    {
        _refuse(res, 401, "unknown, used or expired refresh token", "invalid refresh token");
        return;
    }
    // The blank account stands in only when the status is not OK, and _session checks the status
    // before it looks at the account.
    _session(res, {account.Status, account.Value.value_or(Account{}), account.Error}, refreshToken);
}

void CloudService::_readNode(const httplib::Request& req, httplib::Response& res)
{
    std::string userId, path;
    std::size_t depth = 0;
    if (!_authenticate(req, res, userId))
        return;
    // A refused path still costs a request: _admitRefused charges the user and may replace the
    // refusal.
    if (!_nodePath(req, res, userId, false, path, depth))
    {
        _admitRefused(res, userId);
        return;
    }
    // Only the players' own records change under them: read from the primary with the
    // request's budget in one statement. The difficulty records may come from a standby.
    if (path.compare(0, std::string_view(USERS).size(), USERS) == 0)
    {
        // Comparing the bare prefix is enough, since _nodePath lets through just three top-level
        // names and only one begins with it. The budget and the read share a call here, so an OK
        // status without a value means that the user is over budget, not that the node is empty.
        Stored<std::optional<Json>> subtree = m_store.ReadSubtreeAdmitted(_budget(userId), path);
        if (subtree.Status != PgStatus::OK)
            _refuseStored(res, subtree.Status, subtree.Error);
        else if (!subtree.Value)
            _refuseThrottled(res);
        else
            _reply(res, 200, {{"value", std::move(*subtree.Value)}});
        return;
    }
    // This read may go to a standby, so the budget is taken beforehand in a call of its own. The
    // true below is what permits the standby.
    if (!_admit(res, userId))
        return;
    Stored<Json> subtree = m_store.ReadSubtree(path, true);
    if (subtree.Status != PgStatus::OK)
    {
        _refuseStored(res, subtree.Status, subtree.Error);
        return;
    }
    _reply(res, 200, {{"value", std::move(subtree.Value)}});
}

// Checks the write completely before the store sees it, then picks one of two ways to land it.
// Either way leaves its result in written, so that the outcomes are answered in one place.
void CloudService::_writeNode(const httplib::Request& req, httplib::Response& res)
{
    std::string userId, path;
    std::size_t depth = 0;
    if (!_authenticate(req, res, userId))
        return;
    Json body;
    std::vector<NodeLeaf> leaves;
    if (!_checkWrite(req, res, userId, path, depth, body, leaves))
    {
        _admitRefused(res, userId);
        return;
    }
    // The members are used without further tests because _checkWrite has proved them: clientId is
    // a string and seq an integer of at least 0. The pointer leads into body, which therefore has
    // to outlive the write.
    const std::string* clientId = _stringMember(body, "clientId");
    const std::int64_t seq = body["seq"].get<std::int64_t>();
    const Quota quota{m_config.QuotaBytes, m_config.QuotaLeaves};
    const std::string root = std::string(USERS) + "/" + userId;
    // A write that may move the earned fields is judged against them, its budget taken
    // before that as for every request; any other takes its budget with the write itself.
    Stored<WriteOutcome> written;
    if (EarnedFields::Touches(root, path))
    {
        if (!_admit(res, userId) || !_writeJudged(res, userId, *clientId, seq, path, leaves, quota, written))
            return;
    }
    else
        written = m_store.WriteSubtreeAdmitted(_budget(userId), *clientId, seq, path, leaves, root, quota);
    if (written.Status != PgStatus::OK)
    {
        _refuseStored(res, written.Status, written.Error);
        return;
    }
    // A duplicate is a 200 like an applied write, so a client that lost the first answer and sent
    // the write again can count it as done.
    switch (written.Value)
    {
    case WriteOutcome::APPLIED:
        _reply(res, 200, {{"applied", true}});
        break;
    case WriteOutcome::DUPLICATE:
        _reply(res, 200, {{"applied", false}, {"duplicate", true}});
        break;
    case WriteOutcome::OVER_QUOTA:
        _refuseOverQuota(res, quota);
        break;
    case WriteOutcome::CHANGED:
        _refuse(res, 503, "the player's record kept changing under the write",
                "the record changed meanwhile; send the write again");
        break;
    case WriteOutcome::THROTTLED:
        _refuseThrottled(res);
        break;
    }
}

// Goes from the path to the body, its members and its leaves, and stops at the first fault with
// the refusal in res. It takes no budget itself; the caller charges a failed check through
// _admitRefused.
bool CloudService::_checkWrite(const httplib::Request& req, httplib::Response& res, const std::string& userId,
                               std::string& path, std::size_t& depth, Json& body,
                               std::vector<NodeLeaf>& leaves)
{
    if (!_nodePath(req, res, userId, true, path, depth) || !_parseBody(req, res, body))
        return false;
    const std::string* clientId = _stringMember(body, "clientId");
    const auto seq = body.find("seq");
    // A seq too large for a signed 64-bit integer is refused as well: it either turns negative in
    // the conversion or was parsed as a floating-point number.
    if (!body.contains("value") || clientId == nullptr || !NodePath::CheckSegment(*clientId).empty() ||
        seq == body.end() || !seq->is_number_integer() || seq->get<std::int64_t>() < 0)
    {
        _refuse(
            res, 400,
            "a write needs \"value\", \"clientId\" (1-768 of A-Z a-z 0-9 _ -) and \"seq\" (an integer >= 0)");
        return false;
    }
    std::string error;
    if (const TreeFault fault = NodeTree::Flatten(body["value"], path, depth, leaves, error);
        fault != TreeFault::NONE)
    {
        _refuse(res, fault == TreeFault::TOO_DEEP ? 413 : 400, error);
        return false;
    }
    // A write with more leaves than the whole quota cannot fit whatever the record holds now, so
    // it is refused without asking the database.
    if (leaves.size() > static_cast<std::size_t>(m_config.QuotaLeaves))
    {
        _refuseOverQuota(res, {m_config.QuotaBytes, m_config.QuotaLeaves});
        return false;
    }
    return true;
}

// Returns false when res already holds the refusal. True means that the caller must look at
// written, which may hold a database failure or CHANGED as well as a success.
bool CloudService::_writeJudged(httplib::Response& res, const std::string& userId,
                                const std::string& clientId, std::int64_t seq, const std::string& path,
                                const std::vector<NodeLeaf>& leaves, const Quota& quota,
                                Stored<WriteOutcome>& written)
{
    const std::string root = std::string(USERS) + "/" + userId;
    // Judged against the record as it is, and landed only while it still is: another
    // request landing in between (a run's prize) means judging again.
    for (int attempt = 0; attempt < M_JUDGING_ATTEMPTS; ++attempt)
    {
        // Read anew in each round, since after a CHANGED the earlier leaves no longer describe the
        // record and a verdict on them would be stale.
        const Stored<std::vector<NodeLeaf>> stored = m_runs.EarnedLeaves(userId);
        if (stored.Status != PgStatus::OK)
        {
            _refuseStored(res, stored.Status, stored.Error);
            return false;
        }
        const EarnedVerdict verdict =
            EarnedFields::Judge(root, path, leaves, EarnedFields::FromLeaves(root, stored.Value));
        if (!verdict.Refusal.empty())
        {
            t_note.Reason = verdict.Refusal;
            _reply(res, 403, {{"error", verdict.Refusal}, {"reason", "earned_only"}});
            return false;
        }
        // The leaves just judged go along with the write, so that the store can tell whether they
        // are still the current ones.
        written = m_runs.WriteJudged(userId, clientId, seq, path, leaves, quota, stored.Value, verdict.Gold);
        // Only CHANGED is worth another round; a database failure and any other outcome go
        // straight back to the caller.
        if (written.Status != PgStatus::OK || written.Value != WriteOutcome::CHANGED)
            return true;
    }
    // The attempts are used up with written still at CHANGED, which the caller answers with a 503
    // that asks for the write again.
    return true;
}

// The token is checked first because the budget belongs to the user it names, and the body is
// parsed only for a request that was admitted. The run desk decides the status, the body and the
// reason for the log; this method only carries them over. The other desk routes work the same way.
void CloudService::_submitRun(const httplib::Request& req, httplib::Response& res)
{
    std::string userId;
    Json body;
    if (!_authenticate(req, res, userId) || !_admit(res, userId) || !_parseBody(req, res, body))
        return;
    DeskAnswer answer = m_runDesk.Submit(userId, body);
    t_note.Reason = answer.Reason;
    _reply(res, answer.Status, answer.Body);
}

// As with a run, a body that is not a JSON object has already cost the user a request when it is
// refused.
void CloudService::_claimReward(const httplib::Request& req, httplib::Response& res)
{
    std::string userId;
    Json body;
    if (!_authenticate(req, res, userId) || !_admit(res, userId) || !_parseBody(req, res, body))
        return;
    DeskAnswer answer = m_runDesk.ClaimReward(userId, body);
    t_note.Reason = answer.Reason;
    _reply(res, answer.Status, answer.Body);
}

void CloudService::_readLeaderboard(const httplib::Request& req, httplib::Response& res)
{
    std::string userId;
    if (!_authenticate(req, res, userId) || !_admit(res, userId))
        return;
    // The user id comes from the token and not from a parameter, so the desk knows for whom the
    // board is read.
    DeskAnswer answer = m_runDesk.ReadLeaderboard(userId);
    t_note.Reason = answer.Reason;
    _reply(res, answer.Status, answer.Body);
}

void CloudService::_submitDailyRun(const httplib::Request& req, httplib::Response& res)
{
    std::string userId;
    Json body;
    if (!_authenticate(req, res, userId) || !_admit(res, userId) || !_parseBody(req, res, body))
        return;
    // The day is taken from the service and passed beside the body, so the desk has a date that
    // does not depend on the player's clock.
    DeskAnswer answer = m_runDesk.SubmitDaily(userId, body, RunDesk::Today());
    t_note.Reason = answer.Reason;
    _reply(res, answer.Status, answer.Body);
}

void CloudService::_readDailyBoard(const httplib::Request& req, httplib::Response& res)
{
    std::string userId;
    if (!_authenticate(req, res, userId) || !_admit(res, userId))
        return;
    // Without a "day" parameter the first text is empty. The desk gets today's date next to it and
    // settles which board is meant.
    DeskAnswer answer = m_runDesk.ReadDailyBoard(userId, req.get_param_value("day"), RunDesk::Today());
    t_note.Reason = answer.Reason;
    _reply(res, answer.Status, answer.Body);
}

// On true, body is a JSON object, which the handlers rely on when they look up members.
bool CloudService::_parseBody(const httplib::Request& req, httplib::Response& res, Json& body)
{
    // The depth is measured on the raw text, before any tree is built from it, so a body nested
    // too deeply is not parsed at all.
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

// On true, userId names the token's user. An expired token fails too, but with its own error word,
// "token_expired", which tells the client to refresh rather than sign in anew.
bool CloudService::_authenticate(const httplib::Request& req, httplib::Response& res, std::string& userId)
{
    static constexpr std::string_view BEARER = "Bearer ";
    const std::string header = req.get_header_value("Authorization");
    // The scheme is matched exactly, with its single space. A header shorter than that compares
    // unequal, and one that ends right after it carries no token.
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
        // Verify sets the user for an expired token as well, so the refusal can be logged under
        // the right player.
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

// Packs the same id, burst and rate that _admit passes on its own, so a request is held to the
// same limits whether its budget is taken apart or together with the read or write.
Budget CloudService::_budget(const std::string& userId) const
{
    return {userId, m_config.RateBurst, m_config.RatePerSecond};
}

void CloudService::_refuseThrottled(httplib::Response& res)
{
    _refuse(res, 429, "too many requests for this user");
}

// Takes one request from the user's budget. When it returns false, res is filled: 429 when the
// budget is used up, 503 or 500 when the database failed. A request that cannot be counted is thus
// not let through.
bool CloudService::_admit(httplib::Response& res, const std::string& userId)
{
    Stored<bool> admitted = m_store.TakeRequest(userId, m_config.RateBurst, m_config.RatePerSecond);
    if (admitted.Status != PgStatus::OK)
    {
        _refuseStored(res, admitted.Status, admitted.Error);
        return false;
    }
    if (!admitted.Value)
        _refuseThrottled(res);
    return admitted.Value;
}

void CloudService::_admitRefused(httplib::Response& res, const std::string& userId)
{
    // res holds the refusal; a user over budget hears that instead, as before any check.
    httplib::Response budget;
    // The trial runs on a response of its own, so the refusal in res survives when the user is
    // within budget. When it does not, _admit has also renewed the note's reason, so the log line
    // matches the answer sent. A database failure replaces the refusal in the same way.
    if (!_admit(budget, userId))
        res = std::move(budget);
}

bool CloudService::_admitSignIn(const httplib::Request& req, httplib::Response& res)
{
    // Behind a trusted balancer the client is the last address it added to X-Forwarded-For
    // (the last of the last such header: the ones before may come from the client itself).
    std::string client = req.remote_addr;
    // A peer that is not in the configured list is counted under its own connection address, and
    // its header is ignored.
    const std::size_t headers = req.get_header_value_count("X-Forwarded-For");
    if (headers > 0 && std::find(m_config.TrustedProxies.begin(), m_config.TrustedProxies.end(), client) !=
                           m_config.TrustedProxies.end())
    {
        // Of a header reading "A, B" this takes B: the text after the last comma, with leading
        // spaces dropped. A header without a comma is used whole. If nothing but spaces is left,
        // the balancer's own address stays the key. The cut at 64 characters bounds the length of
        // the key.
        const std::string forwarded = req.get_header_value("X-Forwarded-For", headers - 1);
        const std::size_t comma = forwarded.rfind(',');
        const std::string last = forwarded.substr(comma == std::string::npos ? 0 : comma + 1);
        const auto first = last.find_first_not_of(' ');
        if (first != std::string::npos)
            client = last.substr(first, 64);
    }
    // Addresses and users go through the same call, so the prefix keeps the two kinds of key
    // apart.
    Stored<bool> admitted =
        m_store.TakeRequest("address:" + client, m_config.SignInBurst, m_config.SignInPerSecond);
    if (admitted.Status != PgStatus::OK)
    {
        _refuseStored(res, admitted.Status, admitted.Error);
        return false;
    }
    if (!admitted.Value)
        _refuse(res, 429, "too many sign-ins from " + client);
    return admitted.Value;
}

// Fills path and depth and decides whether this user may reach the node. For users/<own id>/a/b
// the depth is 4. The write flag matters only for the difficulty records, as a player may both
// read and write the own subtree.
bool CloudService::_nodePath(const httplib::Request& req, httplib::Response& res, const std::string& userId,
                             bool write, std::string& path, std::size_t& depth)
{
    path = req.path.substr(std::string_view(NODES_ROUTE).size());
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
        // Requiring two segments keeps the bare users node closed, which would cover all players
        // at once. The id must match as a whole segment, so one that merely begins alike is
        // refused.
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

// The common end of all three ways to sign in. It expects the plain refresh token whose hash the
// store was given; with any other text the client could not refresh later.
void CloudService::_session(httplib::Response& res, const Stored<Account>& account,
                            const std::string& refreshToken)
{
    if (account.Status != PgStatus::OK)
    {
        _refuseStored(res, account.Status, account.Error);
        return;
    }
    // Sign-in requests carry no access token, so this is where the log line learns whose session
    // it was.
    t_note.User = account.Value.UserId;
    _reply(res, 200,
           {{"userId", account.Value.UserId},
            {"displayName", account.Value.DisplayName},
            {"accessToken", m_tokens.Issue(account.Value.UserId, _now())},
            {"expiresIn", m_tokens.LifetimeSeconds()},
            {"refreshToken", refreshToken}});
}

// Writes at most one line per answer. Refusals are logged whatever AccessLog says but are limited
// in rate; successes are logged only when it is on. Every way out clears the note.
void CloudService::_logAnswer(const httplib::Request& req, const httplib::Response& res)
{
    const bool refused = res.status >= 400;
    std::int64_t leftOut = 0;
    // A refusal over the rate leaves no line of its own. Take reports through leftOut how many
    // were dropped, and the next refusal logged carries that number.
    if (refused && !m_refusalLog.Take(leftOut))
    {
        t_note = RequestNote{};
        return;
    }
    if (refused || m_config.AccessLog)
    {
        const double millis =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t_note.Start)
                .count();
        // The time is rounded to hundredths of a millisecond: 12.3456 becomes 1234.56, then 1235,
        // then 12.35. The path is cut because the client chooses its length.
        Json fields = {{"method", req.method},
                       {"path", req.path.substr(0, MAX_LOGGED_PATH)},
                       {"status", res.status},
                       {"ms", std::round(millis * 100) / 100}};
        if (!t_note.User.empty())
            fields["user"] = t_note.User;
        if (refused)
            fields["reason"] = t_note.Reason.empty() ? _defaultReason(res.status) : t_note.Reason;
        if (leftOut > 0)
            fields["refusals_left_out"] = leftOut; // since the last refusal logged
        // Failures of 500 and up are logged as errors and the other refusals as warnings, under
        // the same event name, so a collector can tell trouble in the service from requests it
        // turned down.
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
