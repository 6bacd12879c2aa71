// Cuts the bytes of one connection into whole HTTP/1.1 requests, however the body is
// framed (Content-Length or chunked), and refuses a request as soon as it is known to break
// a limit: a head larger than MaxHeadBytes, a body larger than MaxBodyBytes (announced or
// counted while the chunks arrive), or framing that two readers could read two ways (both
// Content-Length and Transfer-Encoding, an unknown coding, a malformed size). A refused
// connection is closed: nothing after the refusal can be trusted to start a new request.
// Bytes after a whole request stay buffered for the next one (pipelining).
#pragma once

#include <httplib.h>

#include <cstddef>
#include <string>

namespace cloud
{

struct HttpLimits
{
    std::size_t MaxHeadBytes = 16 * 1024;
    std::size_t MaxBodyBytes = 256 * 1024;
};

enum class ParseState
{
    NEED_MORE, // no whole request yet
    COMPLETE,  // a request was taken out
    REFUSED,   // the connection must be answered RefusalStatus() and closed
};

class HttpRequestParser
{
public:
    explicit HttpRequestParser(HttpLimits limits) : m_limits(limits) {}

    void Feed(const char* data, std::size_t size) { m_buffer.append(data, size); }
    // Takes the next whole request out into request (its method, target, decoded path,
    // query, headers, version and body).
    ParseState Next(httplib::Request& request);

    // Some bytes of a request not yet taken out have arrived.
    bool Started() const { return m_phase != Phase::HEAD || m_buffer.size() > m_consumed; }
    // The client announced a body it wants to hear "100 Continue" for; cleared once read.
    bool TakeContinueWanted();
    int RefusalStatus() const { return m_refusalStatus; }
    const std::string& RefusalReason() const { return m_refusalReason; }

private:
    enum class Phase
    {
        HEAD,
        LENGTH_BODY,
        CHUNK_SIZE,
        CHUNK_DATA,
        CHUNK_DATA_END,
        TRAILERS,
    };

    // COMPLETE here means the head is read and the body's framing known.
    ParseState _head();
    ParseState _refuse(int status, std::string reason);
    ParseState _finish(httplib::Request& request);
    bool _line(std::string& line, std::size_t limit, bool& tooLong);

    HttpLimits m_limits;
    std::string m_buffer;
    std::size_t m_consumed = 0; // bytes of m_buffer already parsed
    std::size_t m_scanFrom = 0; // where the search for the head's end goes on
    Phase m_phase = Phase::HEAD;
    httplib::Request m_request;
    std::size_t m_remaining = 0; // body bytes still to come (a length body or the current chunk)
    std::size_t m_trailerBytes = 0;
    bool m_continueWanted = false;
    int m_refusalStatus = 0;
    std::string m_refusalReason;
};

} // namespace cloud
