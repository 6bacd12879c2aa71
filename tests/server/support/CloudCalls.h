// The wire protocol's calls as a test makes them: one line per request, the answer's
// status and JSON body back.
#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string>

namespace cloudtest
{

struct Answer
{
    int Status = 0; // 0 when no answer came
    // Null when no answer came and a discarded value when the body was not JSON; neither is an
    // object, so check that before reading fields.
    nlohmann::json Body;
};

struct Session
{
    std::string UserId;
    std::string DisplayName;
    std::string AccessToken;
    std::string RefreshToken;
};

inline Answer ToAnswer(const httplib::Result& result)
{
    if (!result)
        return {};
    // With exceptions turned off, a body that does not parse becomes a discarded value instead of
    // throwing, and the status still reaches the test.
    return {result->status, nlohmann::json::parse(result->body, nullptr, false)};
}

inline Answer Post(httplib::Client& client, const std::string& route, const nlohmann::json& body)
{
    return ToAnswer(client.Post(route, body.dump(), "application/json"));
}

inline Session ToSession(const Answer& answer)
{
    // value() below throws on anything but an object, so a refused or missing answer returns here
    // with every string empty; an empty AccessToken tells a failed sign-up.
    if (answer.Status != 200 || !answer.Body.is_object())
        return {};
    return {answer.Body.value("userId", ""), answer.Body.value("displayName", ""),
            answer.Body.value("accessToken", ""), answer.Body.value("refreshToken", "")};
}

inline Session SignUp(httplib::Client& client, const std::string& deviceSecret)
{
    return ToSession(Post(client, "/v1/auth/anonymous", {{"deviceSecret", deviceSecret}}));
}

inline Answer Read(httplib::Client& client, const std::string& token, const std::string& path)
{
    return ToAnswer(client.Get("/v1/nodes/" + path, {{"Authorization", "Bearer " + token}}));
}

// The body goes out exactly as given, so a test can also send text that is not valid JSON.
inline Answer WriteRaw(httplib::Client& client, const std::string& token, const std::string& path,
                       const std::string& body)
{
    return ToAnswer(
        client.Put("/v1/nodes/" + path, {{"Authorization", "Bearer " + token}}, body, "application/json"));
}

inline Answer Write(httplib::Client& client, const std::string& token, const std::string& path,
                    const nlohmann::json& value, const std::string& clientId, std::int64_t seq)
{
    // A value of 5 from client "c" with seq 3 is sent as {"clientId":"c","seq":3,"value":5}.
    return WriteRaw(client, token, path,
                    nlohmann::json{{"value", value}, {"clientId", clientId}, {"seq", seq}}.dump());
}

} // namespace cloudtest
