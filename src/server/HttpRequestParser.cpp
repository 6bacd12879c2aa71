/*
 * Turns the buffered bytes of one connection into whole requests with a state machine whose phase
 * outlives a call. Next loops over the phases: the head is parsed in one go once its blank line
 * has arrived and settles how the body ends, then the body is gathered by length or chunk by chunk
 * into m_request, which is handed over when complete. m_consumed marks how far m_buffer has been
 * parsed, so running out of bytes returns NEED_MORE and a later call, after more Feed, goes on
 * from there. A refusal is final for the parser.
 */
#include "server/HttpRequestParser.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace cloud
{
namespace
{
constexpr std::size_t MAX_CHUNK_SIZE_LINE = 1024;
// Erasing the front of the buffer moves all that follows, so it waits until this many parsed bytes
// have piled up.
constexpr std::size_t COMPACT_AFTER = 64 * 1024;
constexpr std::string_view CRLF = "\r\n";

std::string _trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

std::string _lower(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 127 can be as plain char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Accepts printable ASCII without separators, for methods and header names. Empty text, spaces,
// control characters and non-ASCII bytes fail.
bool _isToken(std::string_view text)
{
    if (text.empty())
        return false;
    for (const unsigned char c : text)
        if (c <= ' ' || c >= 127 || std::string_view("()<>@,;:\\\"/[]?={}").find(static_cast<char>(c)) !=
                                        std::string_view::npos)
            return false;
    return true;
}

// Digits only, no sign, no spaces; false when it does not fit.
bool _decimal(std::string_view text, std::size_t& value)
{
    // Eighteen digits stay below 10^18, so the sum cannot overflow a 64-bit size_t. Leading zeros
    // count towards the length.
    if (text.empty() || text.size() > 18)
        return false;
    value = 0;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    return true;
}

bool _hex(std::string_view text, std::size_t& value)
{
    // Fifteen hexadecimal digits are 60 bits, so the value cannot overflow a 64-bit size_t.
    if (text.empty() || text.size() > 15)
        return false;
    value = 0;
    for (const char c : text)
    {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return false;
        value = value * 16 + static_cast<std::size_t>(digit);
    }
    return true;
}
} // namespace

bool HttpRequestParser::TakeContinueWanted()
{
    // Reading clears the flag, so one request's wish is reported once at most.
    return std::exchange(m_continueWanted, false);
}

ParseState HttpRequestParser::Next(httplib::Request& request)
{
    // Nothing resets the status, so bytes fed after a refusal are never parsed.
    if (m_refusalStatus != 0)
        return ParseState::REFUSED;
    for (;;)
    {
        // A body that trickles in keeps only what is not parsed yet.
        if (m_phase != Phase::HEAD && m_consumed > COMPACT_AFTER)
        {
            // Offsets into the buffer shift with the erase. m_scanFrom needs no change: _head set
            // it to 0 before leaving the HEAD phase.
            m_buffer.erase(0, m_consumed);
            m_consumed = 0;
        }
        switch (m_phase)
        {
        case Phase::HEAD:
        {
            const ParseState head = _head();
            if (head != ParseState::COMPLETE)
                return head;
            // COMPLETE from _head only means that the phase has moved on to the body, so the loop
            // continues instead of returning.
            break;
        }
        case Phase::LENGTH_BODY:
        case Phase::CHUNK_DATA:
        {
            // Takes no more than the body or chunk still lacks; bytes beyond it belong to the
            // chunk's end or the next request. With nothing remaining, as for a request without a
            // body, this takes 0 bytes and finishes at once.
            const std::size_t taken = std::min(m_remaining, m_buffer.size() - m_consumed);
            m_request.body.append(m_buffer, m_consumed, taken);
            m_consumed += taken;
            m_remaining -= taken;
            if (m_remaining > 0)
                return ParseState::NEED_MORE;
            if (m_phase == Phase::LENGTH_BODY)
                return _finish(request);
            m_phase = Phase::CHUNK_DATA_END;
            break;
        }
        case Phase::CHUNK_DATA_END:
            // A lone CR stays unparsed until its LF arrives.
            if (m_buffer.size() - m_consumed < CRLF.size())
                return ParseState::NEED_MORE;
            if (m_buffer.compare(m_consumed, CRLF.size(), CRLF) != 0)
                return _refuse(400, "a chunk does not end where its size says");
            m_consumed += CRLF.size();
            m_phase = Phase::CHUNK_SIZE;
            break;
        case Phase::CHUNK_SIZE:
        {
            std::string line;
            bool tooLong = false;
            if (!_line(line, MAX_CHUNK_SIZE_LINE, tooLong))
                return tooLong ? _refuse(400, "a chunk size line is too long") : ParseState::NEED_MORE;
            std::size_t size = 0;
            // Anything after a semicolon is a chunk extension and is ignored: "1a;x=y" gives 26.
            if (!_hex(_trimmed(std::string_view(line).substr(0, line.find(';'))), size))
                return _refuse(400, "a chunk size is not a hexadecimal number");
            // Each chunk is checked before it is read, so the body never exceeds the limit and the
            // subtraction cannot wrap. With 262144 allowed and 200000 held, a chunk of f2c0
            // (62144) passes and f2c1 is refused.
            if (size > m_limits.MaxBodyBytes - m_request.body.size())
                return _refuse(413, "body larger than " + std::to_string(m_limits.MaxBodyBytes / 1024) + " KiB");
            m_remaining = size;
            m_phase = size == 0 ? Phase::TRAILERS : Phase::CHUNK_DATA;
            break;
        }
        case Phase::TRAILERS:
        {
            std::string line;
            bool tooLong = false;
            if (!_line(line, m_limits.MaxHeadBytes, tooLong))
                return tooLong ? _refuse(431, "trailers too large") : ParseState::NEED_MORE;
            // Counts the line ends too, and adds up over all trailer lines, since _line limits
            // only a single one. The trailers themselves are dropped.
            m_trailerBytes += line.size() + CRLF.size();
            if (m_trailerBytes > m_limits.MaxHeadBytes)
                return _refuse(431, "trailers too large");
            if (line.empty())
                return _finish(request);
            break;
        }
        }
    }
}

ParseState HttpRequestParser::_head()
{
    // Empty lines before a request line are skipped, as HTTP/1.1 allows.
    while (m_buffer.compare(m_consumed, CRLF.size(), CRLF) == 0)
        m_consumed += CRLF.size();
    const std::size_t end = m_buffer.find("\r\n\r\n", m_scanFrom > m_consumed ? m_scanFrom : m_consumed);
    if (end == std::string::npos)
    {
        if (m_buffer.size() - m_consumed > m_limits.MaxHeadBytes)
            return _refuse(431, "request head larger than " + std::to_string(m_limits.MaxHeadBytes) + " bytes");
        // The last three bytes may be the start of the blank line's "\r\n\r\n", so the next search
        // steps back over them but does not rescan the rest.
        m_scanFrom = m_buffer.size() < 3 ? 0 : m_buffer.size() - 3;
        return ParseState::NEED_MORE;
    }
    if (end - m_consumed > m_limits.MaxHeadBytes)
        return _refuse(431, "request head larger than " + std::to_string(m_limits.MaxHeadBytes) + " bytes");
    // The view points into m_buffer, so the buffer must not change while the head is being parsed;
    // advancing m_consumed leaves it valid.
    const std::string_view head(m_buffer.data() + m_consumed, end - m_consumed);
    m_consumed = end + 4;
    m_scanFrom = 0;

    std::size_t lineEnd = head.find(CRLF);
    const std::string_view requestLine = head.substr(0, lineEnd);
    const auto firstSpace = requestLine.find(' ');
    const auto lastSpace = requestLine.rfind(' ');
    // Fewer than two spaces means a part is missing, as in "GET /". Extra spaces end up inside the
    // target and are refused below.
    if (firstSpace == std::string_view::npos || firstSpace == lastSpace)
        return _refuse(400, "malformed request line");
    m_request = httplib::Request{};
    m_request.method = std::string(requestLine.substr(0, firstSpace));
    m_request.target = std::string(requestLine.substr(firstSpace + 1, lastSpace - firstSpace - 1));
    m_request.version = std::string(requestLine.substr(lastSpace + 1));
    if (!_isToken(m_request.method) || m_request.target.empty() || m_request.target[0] != '/' ||
        m_request.target.find(' ') != std::string::npos)
        return _refuse(400, "malformed request line");
    if (m_request.version != "HTTP/1.1" && m_request.version != "HTTP/1.0")
        return _refuse(505, "only HTTP/1.0 and HTTP/1.1 are spoken");

    while (lineEnd != std::string_view::npos)
    {
        const std::size_t start = lineEnd + CRLF.size();
        lineEnd = head.find(CRLF, start);
        const std::string_view line = head.substr(start, lineEnd == std::string_view::npos ? head.npos
                                                                                           : lineEnd - start);
        const auto colon = line.find(':');
        // The token check also refuses a space before the colon and a folded line, which starts
        // with a blank.
        if (colon == std::string_view::npos || !_isToken(line.substr(0, colon)))
            return _refuse(400, "malformed header line");
        m_request.headers.emplace(std::string(line.substr(0, colon)), _trimmed(line.substr(colon + 1)));
    }

    // The target is split before decoding, so an encoded question mark stays in the path:
    // "/a%3Fb?x=1" gives path "/a?b" and parameter x=1.
    const std::size_t query = m_request.target.find('?');
    m_request.path = httplib::detail::decode_url(m_request.target.substr(0, query), false);
    if (query != std::string::npos)
        httplib::detail::parse_query_text(m_request.target.substr(query + 1), m_request.params);

    // The body's framing: exactly one way to read where it ends, or none (no body).
    const std::size_t codings = m_request.get_header_value_count("Transfer-Encoding");
    const std::size_t lengths = m_request.get_header_value_count("Content-Length");
    if (codings > 0 && lengths > 0)
        return _refuse(400, "both Content-Length and Transfer-Encoding");
    const bool expectsBody = codings > 0 || (lengths > 0 && m_request.get_header_value("Content-Length") != "0");
    // Set before the framing is fully checked; _refuse clears it again, so a refused request never
    // asks for a body.
    m_continueWanted =
        expectsBody && _lower(m_request.get_header_value("Expect")) == "100-continue" && m_request.version == "HTTP/1.1";
    if (codings > 0)
    {
        // The whole value must be "chunked", in any case, so a list such as "gzip, chunked" is
        // refused too.
        if (codings > 1 || _lower(m_request.get_header_value("Transfer-Encoding")) != "chunked")
            return _refuse(501, "the only transfer coding taken is chunked");
        m_phase = Phase::CHUNK_SIZE;
        m_trailerBytes = 0;
        return ParseState::COMPLETE;
    }
    std::size_t length = 0;
    // Without the header, length stays 0 and the request has no body. A repeated header is refused
    // even when the values agree.
    if (lengths > 1 || (lengths == 1 && !_decimal(m_request.get_header_value("Content-Length"), length)))
        return _refuse(400, "malformed Content-Length");
    if (length > m_limits.MaxBodyBytes)
        return _refuse(413, "body larger than " + std::to_string(m_limits.MaxBodyBytes / 1024) + " KiB");
    m_remaining = length;
    m_phase = Phase::LENGTH_BODY;
    return ParseState::COMPLETE;
}

// Takes the next line without its CRLF. On false nothing is consumed, and tooLong tells a line
// over the limit from one that has not fully arrived; the caller must pass it in as false.
bool HttpRequestParser::_line(std::string& line, std::size_t limit, bool& tooLong)
{
    const std::size_t end = m_buffer.find(CRLF, m_consumed);
    if (end == std::string::npos)
    {
        tooLong = m_buffer.size() - m_consumed > limit;
        return false;
    }
    if (end - m_consumed > limit)
    {
        tooLong = true;
        return false;
    }
    line.assign(m_buffer, m_consumed, end - m_consumed);
    m_consumed = end + CRLF.size();
    return true;
}

ParseState HttpRequestParser::_refuse(int status, std::string reason)
{
    m_refusalStatus = status;
    m_refusalReason = std::move(reason);
    m_continueWanted = false;
    return ParseState::REFUSED;
}

// Hands the request over and readies the parser for the next head. Only parsed bytes are erased,
// so a pipelined request moves to the buffer's front, where both offsets restart at 0.
ParseState HttpRequestParser::_finish(httplib::Request& request)
{
    request = std::move(m_request);
    m_request = httplib::Request{};
    m_phase = Phase::HEAD;
    m_buffer.erase(0, m_consumed);
    m_consumed = 0;
    m_scanFrom = 0;
    return ParseState::COMPLETE;
}

} // namespace cloud
