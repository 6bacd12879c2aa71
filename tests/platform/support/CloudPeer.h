// A small stand-in for the hosted store, on a loopback port, speaking its protocol:
// anonymous, game-service (codes a ProviderPeer issued, each taken once) and refresh sign-ins, bearer tokens,
// the JSON tree by path with user A held to users/A, and writes applied once per (user, client id, sequence
// number). A test can take it down (every request answered 503), expire every access
// token, refuse writes as too many, or lose the answers to the next writes after
// applying them, as a dropped connection does. It records every write it applied, in order.
#pragma once

#include "platform/support/ProviderPeer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::test
{

class CloudPeer
{
public:
    using Json = nlohmann::json;

    // One entry per write that changed the tree. Duplicates and refused writes leave none, but a
    // write whose answer was lost does.
    struct AppliedWrite
    {
        std::string UserId;
        std::string Path;
        std::string ClientId;
        std::int64_t Seq = 0;
        Json Value;
    };

    // provider: whose codes sign in; none refuses every code.
    explicit CloudPeer(ProviderPeer* provider = nullptr) : m_provider(provider)
    {
        _routes();
        m_port = m_server.bind_to_any_port("127.0.0.1");
        // Bound and listening already: a request made before the thread accepts waits in the backlog.
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    CloudPeer(const CloudPeer&) = delete;
    CloudPeer& operator=(const CloudPeer&) = delete;
    ~CloudPeer()
    {
        m_server.stop();
        m_thread.join();
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

    void SetDown(bool down)
    {
        std::lock_guard lock(m_mutex);
        m_down = down;
    }
    // Every request answered with this status, body and content type, as a captive portal
    // or another server at the service's address answers; a status of 0 ends it.
    void Impersonate(int status, std::string body = {}, std::string contentType = "text/html")
    {
        std::lock_guard lock(m_mutex);
        m_portal = {status, std::move(body), std::move(contentType)};
    }
    void ExpireAccessTokens()
    {
        std::lock_guard lock(m_mutex);
        m_accessTokens.clear();
        m_expired = true;
    }
    // The life the next sessions' access tokens are said to have (they expire here only
    // when ExpireAccessTokens says so).
    void SetExpiresIn(int seconds)
    {
        std::lock_guard lock(m_mutex);
        m_expiresIn = seconds;
    }
    // Requests refused for their access token.
    int Unauthorised() const
    {
        std::lock_guard lock(m_mutex);
        return m_unauthorised;
    }
    // Writes answered 429 (too many requests) while reads are served.
    void ThrottleWrites(bool throttle)
    {
        std::lock_guard lock(m_mutex);
        m_throttled = throttle;
    }
    // Every applied write is answered this much later (a slow link).
    void DelayWrites(std::chrono::milliseconds delay)
    {
        std::lock_guard lock(m_mutex);
        m_writeDelay = delay;
    }
    // The next count writes are applied, then answered 503 instead of 200.
    void LoseAnswers(int count)
    {
        std::lock_guard lock(m_mutex);
        m_answersToLose = count;
    }

    std::vector<AppliedWrite> Applied() const
    {
        std::lock_guard lock(m_mutex);
        return m_applied;
    }
    Json Node(const std::string& path) const
    {
        std::lock_guard lock(m_mutex);
        // The node is copied while the lock is held, because a later write may change or erase it.
        // A path that does not exist gives a JSON null.
        const Json* node = _find(path);
        return node ? *node : Json();
    }
    int Refreshes() const
    {
        std::lock_guard lock(m_mutex);
        return m_refreshes;
    }
    int Duplicates() const
    {
        std::lock_guard lock(m_mutex);
        return m_duplicates;
    }

private:
    // "users/u1/Gold" gives "users", "u1", "Gold". Empty segments are kept, so "a//b" gives three
    // and "" gives one. The result therefore always has a last element, which _put relies on.
    static std::vector<std::string> _split(const std::string& path)
    {
        std::vector<std::string> segments;
        std::size_t start = 0;
        for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', start))
        {
            segments.push_back(path.substr(start, slash - start));
            start = slash + 1;
        }
        segments.push_back(path.substr(start));
        return segments;
    }

    // Walks down without creating anything and gives nullptr as soon as a step is not an object or
    // lacks the key. The contains test is needed because [] on a const Json must not be given an
    // absent key. The pointer leads into m_tree, so it is good only while the lock is held.
    const Json* _find(const std::string& path) const
    {
        const Json* node = &m_tree;
        for (const std::string& segment : _split(path))
        {
            if (!node->is_object() || !node->contains(segment))
                return nullptr;
            node = &(*node)[segment];
        }
        return node;
    }

    // Creates the parents it needs and replaces a plain value standing in the way: with 5 at
    // "users/u1", writing 3 to "users/u1/Gold" leaves {"Gold": 3} at "users/u1". The loop stops
    // one segment early, so node ends on the parent of the last key.
    void _put(const std::string& path, const Json& value)
    {
        Json* node = &m_tree;
        const std::vector<std::string> segments = _split(path);
        for (std::size_t i = 0; i + 1 < segments.size(); ++i)
        {
            if (!node->is_object())
                *node = Json::object();
            node = &(*node)[segments[i]];
        }
        if (!node->is_object())
            *node = Json::object();
        // Null and {} both mean removal. Only the last key goes; a parent left empty by it stays
        // in the tree as an empty object.
        if (value.is_null() || (value.is_object() && value.empty()))
            node->erase(segments.back());
        else
            (*node)[segments.back()] = value;
    }

    // Signs userId in: new tokens, the sign-in body.
    std::string _session(const std::string& userId)
    {
        const std::string access = "access-" + std::to_string(++m_tokens);
        const std::string refresh = "refresh-" + std::to_string(m_tokens);
        m_accessTokens[access] = userId;
        m_refreshTokens[refresh] = userId;
        return Json{{"userId", userId},
                    {"displayName", m_displayNames[userId]},
                    {"accessToken", access},
                    {"expiresIn", m_expiresIn},
                    {"refreshToken", refresh}}
            .dump();
    }

    static void _answer(httplib::Response& response, int status, const Json& body)
    {
        response.status = status;
        response.set_content(body.dump(), "application/json");
    }

    // False (answered) when the peer is down or the body is not a JSON object.
    bool _open(const httplib::Request& request, httplib::Response& response, Json& body)
    {
        if (m_down)
        {
            _answer(response, 503, {{"error", "unavailable"}});
            return false;
        }
        if (m_portal.Status != 0)
        {
            response.status = m_portal.Status;
            if (m_portal.Status / 100 == 3)
                response.set_header("Location", "http://portal.invalid/login");
            response.set_content(m_portal.Body, m_portal.ContentType);
            return false;
        }
        body = Json::parse(request.body, nullptr, false);
        if (!request.body.empty() && !body.is_object())
        {
            _answer(response, 400, {{"error", "bad body"}});
            return false;
        }
        return true;
    }

    void _routes()
    {
        m_server.Post("/v1/auth/anonymous",
                      [this](const httplib::Request& request, httplib::Response& response) {
                          std::lock_guard lock(m_mutex);
                          Json body;
                          if (!_open(request, response, body))
                              return;
                          const std::string secret = body.value("deviceSecret", "");
                          if (secret.size() < 32)
                              return _answer(response, 400, {{"error", "bad device secret"}});
                          std::string& userId = m_anonymous[secret];
                          if (userId.empty())
                              userId = "anon" + std::to_string(m_anonymous.size());
                          response.status = 200;
                          response.set_content(_session(userId), "application/json");
                      });
        m_server.Post("/v1/auth/game-service", [this](const httplib::Request& request,
                                                      httplib::Response& response) {
            std::lock_guard lock(m_mutex);
            Json body;
            if (!_open(request, response, body))
                return;
            const std::string code = body.value("code", "");
            const std::optional<std::string> spent = m_provider ? m_provider->Spend(code) : std::nullopt;
            if (!spent)
                return _answer(response, 401, {{"error", "bad code"}});
            const std::string player = *spent;
            const std::string userId = "player" + std::to_string(std::hash<std::string>()(player) % 100000);
            m_displayNames[userId] = player;
            response.status = 200;
            response.set_content(_session(userId), "application/json");
        });
        m_server.Post("/v1/auth/refresh",
                      [this](const httplib::Request& request, httplib::Response& response) {
                          std::lock_guard lock(m_mutex);
                          Json body;
                          if (!_open(request, response, body))
                              return;
                          const auto it = m_refreshTokens.find(body.value("refreshToken", ""));
                          if (it == m_refreshTokens.end())
                              return _answer(response, 401, {{"error", "bad refresh token"}});
                          ++m_refreshes;
                          response.status = 200;
                          response.set_content(_session(it->second), "application/json");
                      });
        m_server.Get(R"(/v1/nodes/(.+))",
                     [this](const httplib::Request& request, httplib::Response& response) {
                         std::lock_guard lock(m_mutex);
                         Json body;
                         std::string userId;
                         if (!_open(request, response, body) || !_authorise(request, response, false, userId))
                             return;
                         const Json* node = _find(request.matches[1]);
                         _answer(response, 200, {{"value", node ? *node : Json()}});
                     });
        // A daily field's ranked run: taken in order with the writes, each once, and kept
        // as an applied write at the route's path (the recording and its day as its value).
        m_server.Post("/v1/runs/daily", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(m_mutex);
            Json body;
            if (!_open(request, response, body))
                return;
            const std::string header = request.get_header_value("Authorization");
            const auto token = header.rfind("Bearer ", 0) == 0 ? m_accessTokens.find(header.substr(7))
                                                               : m_accessTokens.end();
            if (token == m_accessTokens.end())
                return _answer(response, 401, {{"error", "bad token"}});
            if (!body["clientId"].is_string() || !body["seq"].is_number_integer() ||
                !body["replay"].is_string() || !body["day"].is_string())
                return _answer(response, 400, {{"error", "bad daily run"}});
            std::int64_t& last = m_lastSeq[token->second + "/" + body["clientId"].get<std::string>()];
            if (body["seq"].get<std::int64_t>() <= last)
            {
                ++m_duplicates;
                return _answer(response, 200, {{"applied", false}, {"duplicate", true}});
            }
            last = body["seq"];
            m_applied.push_back({token->second, request.path, body["clientId"], last,
                                 Json{{"replay", body["replay"]}, {"day", body["day"]}}});
            _answer(response, 200, {{"applied", true}, {"day", body["day"]}});
        });
        m_server.Put(R"(/v1/nodes/(.+))", [this](const httplib::Request& request,
                                                 httplib::Response& response) {
            std::lock_guard lock(m_mutex);
            Json body;
            std::string userId;
            if (!_open(request, response, body) || !_authorise(request, response, true, userId))
                return;
            if (m_throttled)
                return _answer(response, 429, {{"error", "too many requests"}});
            if (!body.contains("value") || !body["clientId"].is_string() || !body["seq"].is_number_integer())
                return _answer(response, 400, {{"error", "bad write"}});
            const std::string clientId = body["clientId"];
            std::int64_t& last = m_lastSeq[userId + "/" + clientId];
            if (body["seq"].get<std::int64_t>() <= last)
            {
                ++m_duplicates;
                return _answer(response, 200, {{"applied", false}, {"duplicate", true}});
            }
            last = body["seq"];
            _put(request.matches[1], body["value"]);
            m_applied.push_back({userId, request.matches[1], clientId, last, body["value"]});
            if (m_writeDelay.count() > 0)
                std::this_thread::sleep_for(m_writeDelay);
            if (m_answersToLose > 0)
            {
                --m_answersToLose;
                return _answer(response, 503, {{"error", "unavailable"}});
            }
            _answer(response, 200, {{"applied", true}});
        });
    }

    bool _authorise(const httplib::Request& request, httplib::Response& response, bool write,
                    std::string& userId)
    {
        const std::string header = request.get_header_value("Authorization");
        const auto it =
            header.rfind("Bearer ", 0) == 0 ? m_accessTokens.find(header.substr(7)) : m_accessTokens.end();
        if (it == m_accessTokens.end())
        {
            ++m_unauthorised;
            _answer(response, 401,
                    m_expired ? Json{{"error", "token_expired"}} : Json{{"error", "bad token"}});
            return false;
        }
        userId = it->second;
        const std::string path = request.matches[1];
        const std::string own = "users/" + userId;
        const bool mine = path == own || path.rfind(own + "/", 0) == 0;
        const bool shared = !write && (path == "Difficulties" || path == "Difficulties_test");
        if (!mine && !shared)
        {
            _answer(response, 403, {{"error", "forbidden"}});
            return false;
        }
        return true;
    }

    ProviderPeer* m_provider;
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;

    mutable std::mutex m_mutex; // guards everything below
    bool m_down = false;
    struct Portal
    {
        int Status = 0;
        std::string Body;
        std::string ContentType;
    } m_portal;
    bool m_expired = false;
    bool m_throttled = false;
    int m_answersToLose = 0;
    std::chrono::milliseconds m_writeDelay{0};
    int m_tokens = 0;
    int m_refreshes = 0;
    int m_duplicates = 0;
    int m_expiresIn = 900;
    int m_unauthorised = 0;
    std::map<std::string, std::string> m_anonymous;     // device secret → user id
    std::map<std::string, std::string> m_displayNames;  // user id → display name
    std::map<std::string, std::string> m_accessTokens;  // token → user id
    std::map<std::string, std::string> m_refreshTokens; // token → user id
    std::map<std::string, std::int64_t> m_lastSeq;      // "<user>/<client id>" → last applied
    std::vector<AppliedWrite> m_applied;
    Json m_tree = Json::object();
};

} // namespace platform::test
