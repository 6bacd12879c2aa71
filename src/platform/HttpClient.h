// One HTTP connection to the hosted store, kept alive between requests, over libcurl (on
// the page: the browser's XMLHttpRequest, sent from the store's worker thread).
// Every request is bounded in time (a few seconds to connect, a few more to answer), so
// that a service that cannot be reached reads as "no answer" and never hangs the
// network's worker. When the game closes (Close), nobody waits for an answer any more: a
// read or sign-in in flight ends at once as no answer and no new one is sent, and the
// writes (PUT), the one in flight included, have CLOSING_BUDGET in all, so that the last
// writes reach a service that answers while a silent one holds the game's end no longer
// than that. Used on one worker thread only, but for Close.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace platform
{

struct HttpResponse
{
    long Status = 0;   // the HTTP status; 0 when the service gave no answer (nothing, or
                       // an answer that is no JSON object, which the service never gives)
    std::string Body;  // the answer's body (JSON for the hosted store)
    std::string Error; // no answer: what went wrong (connection refused, time-out, ...)

    // No answer at all, or the service saying it cannot serve now: the store is offline.
    bool IsUnreachable() const { return Status == 0 || Status >= 500; }
};

class HttpClient
{
public:
    // baseUrl: "http://host:port", without a trailing slash.
    explicit HttpClient(std::string baseUrl,
                        std::chrono::milliseconds connectTimeout = std::chrono::milliseconds(2000),
                        std::chrono::milliseconds totalTimeout = std::chrono::milliseconds(4000));
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    ~HttpClient();

    // Sends method (GET, POST, PUT) to baseUrl + target with a JSON body (empty: none) and,
    // when bearer is not empty, an "Authorization: Bearer" header.
    HttpResponse Send(const char* method, const std::string& target, const std::string& body,
                      const std::string& bearer);

    // The game is closing: see the top of this file. Any thread.
    void Close();

    const std::string& BaseUrl() const { return m_baseUrl; }

    // What the writes after Close may take together, from Close on.
    static constexpr std::chrono::milliseconds CLOSING_BUDGET{500};

    // Answers larger than this are cut off and reported as no answer.
    static constexpr std::size_t MAX_BODY_BYTES = 4 * 1024 * 1024;

private:
    // Runs the prepared easy handle to its end on the multi handle (write: it is a PUT);
    // libcurl's result.
    int _perform(void* handle, bool write);
    // Starts the closing budget (once: a second Close keeps the first deadline).
    void _beginClosing();
    // What is left of the closing budget; nullopt while the game is not closing.
    std::optional<std::chrono::milliseconds> _closingLeft() const;
    // Turns an answer that is not the hosted store's (no JSON object, or larger than
    // MAX_BODY_BYTES) into no answer, saying what came instead.
    static void _keepServiceAnswerOnly(HttpResponse& response);

    std::string m_baseUrl;
    std::chrono::milliseconds m_connectTimeout;
    std::chrono::milliseconds m_totalTimeout;
    void* m_curl = nullptr;  // the CURL easy handle, made at the first request
    void* m_multi = nullptr; // the CURLM handle that runs it, so that Close can wake its wait
    std::atomic<std::int64_t> m_closingDeadline{0}; // steady_clock ticks; 0 while not closing
};

} // namespace platform
