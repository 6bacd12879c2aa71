#include "platform/HttpClient.h"

#include <nlohmann/json.hpp>

#include <curl/curl.h>

#include <mutex>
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
    if (body.size() + bytes > HttpClient::MAX_BODY_BYTES)
        return 0; // ends the transfer as a write error
    body.append(data, bytes);
    return bytes;
}
bool _isJsonObject(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string::npos && text[first] == '{' && nlohmann::json::accept(text);
}
} // namespace

HttpClient::HttpClient(std::string baseUrl, std::chrono::milliseconds connectTimeout,
                       std::chrono::milliseconds totalTimeout)
    : m_baseUrl(std::move(baseUrl)), m_connectTimeout(connectTimeout), m_totalTimeout(totalTimeout)
{
    _initialiseCurl();
}

HttpClient::~HttpClient()
{
    if (m_curl)
        curl_easy_cleanup(static_cast<CURL*>(m_curl));
}

HttpResponse HttpClient::Send(const char* method, const std::string& target, const std::string& body,
                              const std::string& bearer)
{
    if (!m_curl)
        m_curl = curl_easy_init();
    CURL* curl = static_cast<CURL*>(m_curl);
    HttpResponse response;
    if (!curl)
    {
        response.Error = "cannot start an HTTP request";
        return response;
    }
    curl_easy_reset(curl);
    const std::string url = m_baseUrl + target;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L); // time-outs without SIGALRM on a worker thread
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_connectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(m_totalTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &_collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.Body);
    if (!body.empty())
    {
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
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    const CURLcode result = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    if (result != CURLE_OK)
    {
        response.Status = 0;
        response.Body.clear();
        response.Error = curl_easy_strerror(result);
        return response;
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.Status);
    // The service answers every request with a JSON object. Anything else at its address
    // (a captive portal's redirect or page, another server) is no answer of the service.
    if (!_isJsonObject(response.Body))
    {
        response.Error = "an answer that is not the cloud service's (status " +
                         std::to_string(response.Status) + ", " + std::to_string(response.Body.size()) +
                         " bytes)";
        response.Status = 0;
        response.Body.clear();
    }
    return response;
}

} // namespace platform
