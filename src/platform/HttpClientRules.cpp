// What the HTTP client keeps the same whichever way it sends (libcurl on the desktop, the
// browser's XMLHttpRequest on the page): the closing budget, and what counts as an answer of
// the hosted store.
#include "platform/HttpClient.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace platform
{
namespace
{
bool _isJsonObject(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string::npos && text[first] == '{' && nlohmann::json::accept(text);
}
} // namespace

void HttpClient::_beginClosing()
{
    const auto deadline = (std::chrono::steady_clock::now() + CLOSING_BUDGET).time_since_epoch().count();
    std::int64_t open = 0;
    m_closingDeadline.compare_exchange_strong(open, deadline);
}

std::optional<std::chrono::milliseconds> HttpClient::_closingLeft() const
{
    const std::int64_t deadline = m_closingDeadline.load();
    if (deadline == 0)
        return std::nullopt;
    const auto left = std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(deadline)) -
                      std::chrono::steady_clock::now();
    return std::max(std::chrono::milliseconds(0), std::chrono::ceil<std::chrono::milliseconds>(left));
}

void HttpClient::_keepServiceAnswerOnly(HttpResponse& response)
{
    // The service answers every request with a JSON object. Anything else at its address
    // (a captive portal's redirect or page, another server) is no answer of the service.
    if (response.Body.size() <= MAX_BODY_BYTES && _isJsonObject(response.Body))
        return;
    response.Error = "an answer that is not the cloud service's (status " + std::to_string(response.Status) +
                     ", " + std::to_string(response.Body.size()) + " bytes)";
    response.Status = 0;
    response.Body.clear();
}

} // namespace platform
