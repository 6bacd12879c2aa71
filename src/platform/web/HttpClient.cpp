// The page's HTTP client: the browser's XMLHttpRequest, sent synchronously from the store's
// worker thread, which may wait for an answer without holding up the page's frames. The
// browser asks the service first whether the page's origin may call it (a CORS preflight);
// a service that does not allow it reads as no answer, as one that cannot be reached. A
// synchronous request has one time-out, the total one: the browser gives no separate
// connect time-out. Close cannot cut a request in flight: it ends by its time-out, and
// none is sent after the closing budget.
#include "platform/HttpClient.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace
{
// Sends method to url with a JSON body (bodyLength bytes; 0: none) and bearer (empty: no
// Authorization header) within timeoutMs. Returns the HTTP status and sets *answer to the
// body, or returns 0 and sets *answer to what went wrong; *answer is malloc'ed.
// clang-format off
EM_JS(int, _starhaulHttpSend, (const char* method, const char* url, const char* body, int bodyLength,
                               const char* bearer, int timeoutMs, char** answer), {
    var request = new XMLHttpRequest();
    var status = 0;
    var text = "";
    try {
        request.open(UTF8ToString(method), UTF8ToString(url), false);
        request.timeout = timeoutMs;
        request.setRequestHeader("Content-Type", "application/json");
        request.setRequestHeader("Accept", "application/json");
        var token = UTF8ToString(bearer);
        if (token.length > 0)
            request.setRequestHeader("Authorization", "Bearer " + token);
        request.send(bodyLength > 0 ? UTF8ToString(body, bodyLength) : null);
        status = request.status;
        text = status === 0 ? "no answer (refused, or the service does not allow this page)" : request.responseText;
    } catch (error) {
        status = 0;
        text = error && error.name ? error.name + ": " + error.message : String(error);
    }
    HEAPU32[answer >> 2] = stringToNewUTF8(text);
    return status;
});
// clang-format on
} // namespace

namespace platform
{

HttpClient::HttpClient(std::string baseUrl, std::chrono::milliseconds connectTimeout,
                       std::chrono::milliseconds totalTimeout)
    : m_baseUrl(std::move(baseUrl)), m_connectTimeout(connectTimeout), m_totalTimeout(totalTimeout)
{}

HttpClient::~HttpClient() = default;

void HttpClient::Close()
{
    _beginClosing();
}

HttpResponse HttpClient::Send(const char* method, const std::string& target, const std::string& body,
                              const std::string& bearer)
{
    HttpResponse response;
    // Once the game closes, nobody waits for an answer any more: only a write is sent.
    const bool write = std::string_view(method) == "PUT";
    const std::optional<std::chrono::milliseconds> closingLeft = _closingLeft();
    if (closingLeft && (closingLeft->count() == 0 || !write))
    {
        response.Error = "not sent: the game is closing";
        return response;
    }
    const auto timeout = closingLeft ? std::min(m_totalTimeout, *closingLeft) : m_totalTimeout;
    const std::string url = m_baseUrl + target;
    char* answer = nullptr;
    response.Status = _starhaulHttpSend(method, url.c_str(), body.data(), static_cast<int>(body.size()),
                                        bearer.c_str(), static_cast<int>(timeout.count()), &answer);
    std::string text = answer ? answer : "";
    std::free(answer);
    if (response.Status == 0)
    {
        response.Error = std::move(text);
        return response;
    }
    response.Body = std::move(text);
    _keepServiceAnswerOnly(response);
    return response;
}

} // namespace platform
