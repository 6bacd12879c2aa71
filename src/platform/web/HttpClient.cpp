// The page's HTTP client. The store's jobs run on the page's only thread, where a request
// may not wait for its answer, so the page does not reach the hosted store: every request
// reads as "no answer", and the hosted store's offline queue keeps what it would have sent.
#include "platform/HttpClient.h"

#include "engine/core/Log.h"

#include <utility>

namespace platform
{

HttpClient::HttpClient(std::string baseUrl, std::chrono::milliseconds connectTimeout,
                       std::chrono::milliseconds totalTimeout)
    : m_baseUrl(std::move(baseUrl)), m_connectTimeout(connectTimeout), m_totalTimeout(totalTimeout)
{
    engine::Log::Warning("[HttpClient] The page cannot reach " + m_baseUrl +
                         ": the hosted store stays offline and queues its writes");
}

HttpClient::~HttpClient() = default;

HttpResponse HttpClient::Send(const char*, const std::string&, const std::string&, const std::string&)
{
    HttpResponse response;
    response.Error = "the page reaches no hosted store";
    return response;
}

void HttpClient::Close()
{
    // Nothing is ever in flight here.
}

} // namespace platform
