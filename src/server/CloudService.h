// starhaul-cloud's HTTP face: the routes of the wire protocol the game speaks (sign-in,
// node reads and writes, health), the access rules, the body limits and the per-user
// request budget. Keeps nothing between requests; any number of instances can stand
// behind one balancer against one database.
#pragma once

#include "server/AccessToken.h"
#include "server/CloudConfig.h"
#include "server/CloudStore.h"
#include "server/HttpFront.h"
#include "server/LogBudget.h"
#include "server/RunDesk.h"

#include <httplib.h>

#include <string>

namespace cloud
{

class CloudService
{
public:
    static constexpr std::size_t MAX_BODY_BYTES = 256 * 1024;

    CloudService(const CloudConfig& config, CloudStore& store);

    // Binds the configured address and port; false when that fails.
    bool Bind();
    // Answers requests until Stop; returns once the requests in flight have finished.
    void Serve();
    // Stops taking connections. Safe from any thread.
    void Stop();

private:
    void _route(httplib::Request& req, httplib::Response& res);
    void _handle(httplib::Request& req, httplib::Response& res);
    void _refused(const httplib::Request& req, httplib::Response& res, const std::string& reason);
    void _health(httplib::Response& res);
    // A browser page's question before it calls: answered only for a configured origin.
    void _preflight(const httplib::Request& req, httplib::Response& res);
    bool _isAllowedOrigin(const httplib::Request& req) const;
    void _signInAnonymously(const httplib::Request& req, httplib::Response& res);
    void _signInWithGameService(const httplib::Request& req, httplib::Response& res);
    void _refresh(const httplib::Request& req, httplib::Response& res);
    void _readNode(const httplib::Request& req, httplib::Response& res);
    void _writeNode(const httplib::Request& req, httplib::Response& res);
    void _submitRun(const httplib::Request& req, httplib::Response& res);
    void _submitDailyRun(const httplib::Request& req, httplib::Response& res);
    void _readDailyBoard(const httplib::Request& req, httplib::Response& res);
    void _claimReward(const httplib::Request& req, httplib::Response& res);
    void _readLeaderboard(const httplib::Request& req, httplib::Response& res);
    // A write that touches the earned fields, judged by their rules: false when it was
    // refused (answered), else written holds what became of it.
    bool _writeJudged(httplib::Response& res, const std::string& userId, const std::string& clientId,
                      std::int64_t seq, const std::string& path, const std::vector<NodeLeaf>& leaves,
                      const Quota& quota, Stored<WriteOutcome>& written);

    bool _parseBody(const httplib::Request& req, httplib::Response& res, nlohmann::json& body);
    bool _authenticate(const httplib::Request& req, httplib::Response& res, std::string& userId);
    // The write's path, body and leaves, checked before any database work.
    bool _checkWrite(const httplib::Request& req, httplib::Response& res, const std::string& userId,
                     std::string& path, std::size_t& depth, nlohmann::json& body,
                     std::vector<NodeLeaf>& leaves);
    Budget _budget(const std::string& userId) const;
    void _refuseThrottled(httplib::Response& res);
    // Takes one request from the user's budget; false (res: 429, or 503 without the database) when spent.
    bool _admit(httplib::Response& res, const std::string& userId);
    // A request refused before it reached the database (res) takes from the budget all
    // the same; a user over budget hears 429 instead.
    void _admitRefused(httplib::Response& res, const std::string& userId);
    bool _admitSignIn(const httplib::Request& req, httplib::Response& res);
    bool _nodePath(const httplib::Request& req, httplib::Response& res, const std::string& userId, bool write,
                   std::string& path, std::size_t& depth);
    void _session(httplib::Response& res, const Stored<Account>& account, const std::string& refreshToken);
    void _logAnswer(const httplib::Request& req, const httplib::Response& res);

    const CloudConfig& m_config;
    CloudStore& m_store;
    AccessToken m_tokens;
    LogBudget m_refusalLog;
    RunVerifier m_verifier;
    RunStore m_runs;
    DailyStore m_daily;
    RunDesk m_runDesk;
    HttpFront m_front;
};

} // namespace cloud
