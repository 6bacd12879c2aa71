#include "server/HttpRequestParser.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using cloud::HttpLimits;
using cloud::HttpRequestParser;
using cloud::ParseState;

struct Outcome
{
    std::vector<std::string> Bodies; // of the requests taken out, in order
    int RefusalStatus = 0;
    std::size_t FedWhenRefused = 0; // bytes given to the parser when it refused
};

// Feeds bytes in pieces of `piece` bytes, taking out every whole request as it completes.
Outcome _parse(const std::string& bytes, std::size_t piece)
{
    HttpRequestParser parser(HttpLimits{.MaxHeadBytes = 1024, .MaxBodyBytes = 64});
    Outcome outcome;
    for (std::size_t at = 0; at < bytes.size() && outcome.RefusalStatus == 0; at += piece)
    {
        parser.Feed(bytes.data() + at, std::min(piece, bytes.size() - at));
        httplib::Request request;
        for (ParseState state = parser.Next(request); state != ParseState::NEED_MORE; state = parser.Next(request))
        {
            if (state == ParseState::REFUSED)
            {
                outcome.RefusalStatus = parser.RefusalStatus();
                outcome.FedWhenRefused = std::min(at + piece, bytes.size());
                break;
            }
            outcome.Bodies.push_back(request.body);
        }
    }
    return outcome;
}

const std::string PUT = "PUT /v1/nodes/a HTTP/1.1\r\nHost: h\r\n";
const std::string CHUNKED = PUT + "Transfer-Encoding: chunked\r\n\r\n";

TEST(HttpRequestParser, BodiesAreReadWholeHoweverFramedAndPiecesArrive)
{
    struct Case
    {
        const char* Name;
        std::string Bytes;
        std::vector<std::string> Bodies;
    };
    const Case cases[] = {
        {"no body", "GET /health HTTP/1.1\r\nHost: h\r\n\r\n", {""}},
        {"length", PUT + "Content-Length: 3\r\n\r\nabc", {"abc"}},
        {"chunked with extension and trailer", CHUNKED + "3;x=1\r\nabc\r\n2\r\nde\r\n0\r\nT: v\r\n\r\n", {"abcde"}},
        {"chunked at the limit", CHUNKED + "40\r\n" + std::string(64, 'x') + "\r\n0\r\n\r\n", {std::string(64, 'x')}},
        {"two pipelined", PUT + "Content-Length: 1\r\n\r\na" + CHUNKED + "1\r\nb\r\n0\r\n\r\n", {"a", "b"}},
        {"empty lines before a request", "\r\n\r\nGET /health HTTP/1.1\r\n\r\n", {""}},
    };
    for (const Case& c : cases)
        for (const std::size_t piece : {c.Bytes.size(), std::size_t{1}, std::size_t{7}})
        {
            const Outcome outcome = _parse(c.Bytes, piece);
            EXPECT_EQ(outcome.RefusalStatus, 0) << c.Name << ", pieces of " << piece;
            EXPECT_EQ(outcome.Bodies, c.Bodies) << c.Name << ", pieces of " << piece;
        }
}

TEST(HttpRequestParser, ABrokenLimitOrAmbiguousFramingIsRefusedAsSoonAsItIsKnown)
{
    struct Case
    {
        const char* Name;
        std::string Bytes;
        int Status;
        std::size_t KnownAfter; // the refusal comes before more than this many bytes are fed
    };
    const std::string huge(10000, 'x');
    const Case cases[] = {
        {"announced length over the limit", PUT + "Content-Length: 65\r\n\r\n" + huge, 413, PUT.size() + 23},
        {"one chunk over the limit", CHUNKED + "41\r\n" + huge, 413, CHUNKED.size() + 4},
        {"chunks adding up over the limit", CHUNKED + "30\r\n" + std::string(48, 'x') + "\r\n11\r\n" + huge, 413,
         CHUNKED.size() + 58},
        {"a chunk size no number can hold", CHUNKED + "fffffffffffffffffff\r\n" + huge, 400, CHUNKED.size() + 21},
        {"both length and chunked", PUT + "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\nabc", 400, 1000},
        {"an unknown coding", PUT + "Transfer-Encoding: gzip, chunked\r\n\r\n", 501, 1000},
        {"two lengths", PUT + "Content-Length: 3\r\nContent-Length: 4\r\n\r\nabcd", 400, 1000},
        {"a signed length", PUT + "Content-Length: +3\r\n\r\nabc", 400, 1000},
        {"a chunk longer than its size", CHUNKED + "1\r\nab\r\n0\r\n\r\n", 400, 1000},
        {"a head over the limit", PUT + "X-Pad: " + std::string(2000, 'p') + "\r\n\r\n", 431, PUT.size() + 1040},
        {"a malformed header line", PUT + "no colon here\r\n\r\n", 400, 1000},
        {"an unknown version", "GET / HTTP/2.0\r\n\r\n", 505, 1000},
    };
    for (const Case& c : cases)
        for (const std::size_t piece : {c.Bytes.size(), std::size_t{1}})
        {
            const Outcome outcome = _parse(c.Bytes, piece);
            EXPECT_EQ(outcome.RefusalStatus, c.Status) << c.Name << ", pieces of " << piece;
            EXPECT_TRUE(outcome.Bodies.empty()) << c.Name;
            if (piece == 1)
            {
                EXPECT_LE(outcome.FedWhenRefused, c.KnownAfter) << c.Name;
            }
        }
}

TEST(HttpRequestParser, ThePathIsDecodedAndTheQuerySplit)
{
    HttpRequestParser parser(HttpLimits{});
    const std::string bytes = "GET /v1/nodes/users/a%2Fb?x=1&y=2 HTTP/1.0\r\nConnection: keep-alive\r\n\r\n";
    parser.Feed(bytes.data(), bytes.size());
    httplib::Request request;
    ASSERT_EQ(parser.Next(request), ParseState::COMPLETE);
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/v1/nodes/users/a/b");
    EXPECT_EQ(request.get_param_value("y"), "2");
    EXPECT_EQ(request.version, "HTTP/1.0");
    EXPECT_EQ(request.get_header_value("connection"), "keep-alive");
    EXPECT_FALSE(parser.Started());
}

} // namespace
