// An HTTP peer on loopback speaking the identity provider's protocol (POST /v1/code with
// {"player": NAME} answers {"code": ...}), standing in for starhaul-id. Its codes are
// shaped as the provider's ID tokens (header.claims.signature, base64url, the player in
// "sub") with a random signature; the peer remembers each so that a test's store peer can
// take it once (Spend). It can also refuse, or answer nothing useful.
#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>

namespace platform::test
{

class ProviderPeer
{
public:
    enum class Answer
    {
        CODE,
        REFUSAL, // 500, as a provider that cannot sign
        NO_CODE, // 200 with no "code" member
    };

    ProviderPeer()
    {
        m_server.Post("/v1/code", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(m_mutex);
            ++m_requests;
            const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
            if (m_answer == Answer::REFUSAL || !body.is_object() || !body.contains("player"))
            {
                response.status = m_answer == Answer::REFUSAL ? 500 : 400;
                return;
            }
            response.status = 200;
            if (m_answer == Answer::NO_CODE)
                return response.set_content("{}", "application/json");
            const std::string player = body["player"].get<std::string>();
            const std::string code = _code(player);
            m_issued[code] = player;
            response.set_content(nlohmann::json{{"code", code}}.dump(), "application/json");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ProviderPeer(const ProviderPeer&) = delete;
    ProviderPeer& operator=(const ProviderPeer&) = delete;
    ~ProviderPeer()
    {
        m_server.stop();
        m_thread.join();
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    void SetAnswer(Answer answer)
    {
        std::lock_guard lock(m_mutex);
        m_answer = answer;
    }
    int Requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    // The player of code, one this peer issued, the first time it is spent; else nullopt.
    std::optional<std::string> Spend(const std::string& code)
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_issued.find(code);
        if (it == m_issued.end())
            return std::nullopt;
        std::string player = it->second;
        m_issued.erase(it);
        return player;
    }

    static std::string Base64Url(const std::string& bytes)
    {
        static constexpr char M_DIGITS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
        std::string text;
        unsigned int bits = 0;
        int count = 0;
        for (unsigned char c : bytes)
        {
            bits = (bits << 8) | c;
            count += 8;
            while (count >= 6)
                text += M_DIGITS[(bits >> (count -= 6)) & 63];
        }
        if (count > 0)
            text += M_DIGITS[(bits << (6 - count)) & 63];
        return text;
    }

private:
    std::string _code(const std::string& player)
    {
        std::string signature(32, '\0');
        for (char& c : signature)
            c = static_cast<char>(m_random() & 0xff);
        return Base64Url(R"({"alg":"RS256","typ":"JWT"})") + "." +
               Base64Url(nlohmann::json{{"sub", player}, {"jti", std::to_string(m_random())}}.dump()) + "." +
               Base64Url(signature);
    }

    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    Answer m_answer = Answer::CODE;
    int m_requests = 0;
    std::map<std::string, std::string> m_issued; // code -> player
    std::mt19937_64 m_random{std::random_device{}()};
};

} // namespace platform::test
