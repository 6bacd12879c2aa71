/*
 * Sends HTTP requests one at a time through a single libcurl handle that is kept between calls.
 * Send sets the handle up and _perform drives it through a multi handle, whose wait, unlike that
 * of a plain blocking transfer, can be woken from another thread. Close uses this: it starts the
 * closing budget and wakes the wait, after which reads end and a PUT may use what is left of the
 * budget. A transfer that fails comes back as status 0 with an error text and no body.
 */
#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <utility>

namespace platform
{
namespace
{
// libcurl's global set-up is not thread-safe: done once, before the first handle.
void _initialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::size_t _collect(char* data, std::size_t size, std::size_t count, void* target)
{
    auto& body = *static_cast<std::string*>(target);
    const std::size_t bytes = size * count;
    // Tested before appending, so the body never grows past the limit. libcurl delivers an answer
    // in pieces; the piece that would cross the limit is dropped, and Send then clears those
    // already collected.
    if (body.size() + bytes > HttpClient::MAX_BODY_BYTES)
        return 0; // ends the transfer as a write error
    body.append(data, bytes);
    return bytes;
}
} // namespace

HttpClient::HttpClient(std::string baseUrl, std::chrono::milliseconds connectTimeout,
                       std::chrono::milliseconds totalTimeout)
    : m_baseUrl(std::move(baseUrl)), m_connectTimeout(connectTimeout), m_totalTimeout(totalTimeout)
{
    _initialiseCurl();
    m_multi = curl_multi_init();
}

HttpClient::~HttpClient()
{
    if (m_curl)
        curl_easy_cleanup(static_cast<CURL*>(m_curl));
    if (m_multi)
        curl_multi_cleanup(static_cast<CURLM*>(m_multi));
}

void HttpClient::Close()
{
    // The closing state must be set before the wake-up, or the woken loop could find nothing
    // changed and wait again. A wake-up that comes between two waits is not lost: the next
    // curl_multi_poll returns at once.
    _beginClosing();
    if (m_multi)
        curl_multi_wakeup(static_cast<CURLM*>(m_multi));
}

// Runs one transfer to its end and returns its CURLcode. CURLE_ABORTED_BY_CALLBACK stands for a
// transfer ended by closing, which Send turns into its own text.
int HttpClient::_perform(void* handle, bool write)
{
    CURL* curl = static_cast<CURL*>(handle);
    CURLM* multi = static_cast<CURLM*>(m_multi);
    if (curl_multi_add_handle(multi, curl) != CURLM_OK)
        return CURLE_FAILED_INIT;
    CURLcode result = CURLE_OK;
    for (;;)
    {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK)
        {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0)
        {
            int left = 0;
            const CURLMsg* message = curl_multi_info_read(multi, &left);
            // The result is copied here because the message does not outlive
            // curl_multi_remove_handle below.
            result =
                message != nullptr && message->msg == CURLMSG_DONE ? message->data.result : CURLE_FAILED_INIT;
            break;
        }
        // libcurl's own time-outs end the transfer; Close wakes this wait to bound it by
        // what is left of the closing budget.
        const std::optional<std::chrono::milliseconds> closingLeft = _closingLeft();
        // Once closing, a read ends at the next pass, a write only when its budget has reached 0.
        if (closingLeft && (closingLeft->count() == 0 || !write))
        {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        // With 250 ms of budget left the wait is at most 250 ms, with 4000 ms it is 1000. The cap
        // also keeps the value within an int.
        const int wait =
            closingLeft ? static_cast<int>(std::min<std::int64_t>(closingLeft->count(), 1000)) : 1000;
        if (curl_multi_poll(multi, nullptr, 0, wait, nullptr) != CURLM_OK)
        {
            result = CURLE_FAILED_INIT;
            break;
        }
    }
    // Every way out of the loop passes here. A handle still attached could not be added again for
    // the next request.
    curl_multi_remove_handle(multi, curl);
    return static_cast<int>(result);
}

HttpResponse HttpClient::Send(const char* method, const std::string& target, const std::string& body,
                              const std::string& bearer)
{
    if (!m_curl)
        m_curl = curl_easy_init();
    CURL* curl = static_cast<CURL*>(m_curl);
    HttpResponse response;
    if (!curl || !m_multi)
    {
        response.Error = "cannot start an HTTP request";
        return response;
    }
    // Clears the previous request's options, among them pointers to its body and response that are
    // no longer valid, but keeps live connections for reuse.
    curl_easy_reset(curl);
    const std::string url = m_baseUrl + target;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L); // time-outs without SIGALRM on a worker thread
    // Once the game closes, nobody waits for an answer any more: only a write is sent.
    const bool write = std::string_view(method) == "PUT";
    const std::optional<std::chrono::milliseconds> closingLeft = _closingLeft();
    if (closingLeft && (closingLeft->count() == 0 || !write))
    {
        response.Error = "not sent: the game is closing";
        return response;
    }
    // Neither time-out may exceed the closing budget: a total of 10 s with 3 s left becomes 3 s.
    // If Close comes after this point, _perform applies the budget instead.
    const auto connectTimeout = closingLeft ? std::min(m_connectTimeout, *closingLeft) : m_connectTimeout;
    const auto totalTimeout = closingLeft ? std::min(m_totalTimeout, *closingLeft) : m_totalTimeout;
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(totalTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &_collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.Body);
    if (!body.empty())
    {
        // libcurl does not copy this text, so body must stay alive until _perform returns. The
        // explicit size lets it hold zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    }
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    headers = curl_slist_append(headers, "Accept: application/json");
    std::string authorization;
    if (!bearer.empty())
    {
        authorization = "Authorization: Bearer " + bearer;
        headers = curl_slist_append(headers, authorization.c_str());
    }
    // The list is not copied either: it may be freed only after the transfer has ended.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    const auto result = static_cast<CURLcode>(_perform(curl, write));
    curl_slist_free_all(headers);
    // Only a failed transfer lands here; a 404 or 500 is a completed one and keeps its status and
    // body. What arrived before the failure is dropped, so that half an answer is not read as a
    // whole one.
    if (result != CURLE_OK)
    {
        response.Status = 0;
        response.Body.clear();
        response.Error = result == CURLE_ABORTED_BY_CALLBACK ? "cut short: the game is closing"
                                                             : curl_easy_strerror(result);
        return response;
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.Status);
    _keepServiceAnswerOnly(response);
    return response;
}

} // namespace platform
