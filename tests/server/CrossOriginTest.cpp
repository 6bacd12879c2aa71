#include "support/SharedCloud.h"

#include <httplib.h>

#include <string>

namespace
{
using namespace cloudtest;

using CrossOrigin = SharedCloudTest;

// A browser asks before a page of another origin may call: only the configured origin,
// for the methods the store uses, is let in; any other question is refused without the
// headers that would let the page read an answer.
TEST_F(CrossOrigin, OnlyTheConfiguredOriginPassesThePreflight)
{
    struct Case
    {
        std::string Origin;
        std::string Method;
        int Status;
    };
    const Case cases[] = {
        {CloudProcess::ALLOWED_ORIGIN, "PUT", 204},
        {CloudProcess::ALLOWED_ORIGIN, "GET", 204},
        {CloudProcess::ALLOWED_ORIGIN, "DELETE", 403},
        {"https://play.starhaul.test.evil.example", "PUT", 403},
        {"http://play.starhaul.test", "PUT", 403}, // another scheme is another origin
        {"null", "GET", 403},
        {"", "GET", 403},
    };
    for (const Case& c : cases)
    {
        httplib::Headers headers{{"Access-Control-Request-Method", c.Method},
                                 {"Access-Control-Request-Headers", "authorization, content-type"}};
        if (!c.Origin.empty())
            headers.emplace("Origin", c.Origin);
        const httplib::Result answer = Client().Options("/v1/nodes/users/someone", headers);
        ASSERT_TRUE(answer) << c.Origin;
        EXPECT_EQ(answer->status, c.Status) << c.Origin << " " << c.Method;
        const bool letIn = c.Status == 204;
        EXPECT_EQ(answer->get_header_value("Access-Control-Allow-Origin"), letIn ? c.Origin : "") << c.Origin;
        if (letIn)
        {
            EXPECT_EQ(answer->get_header_value("Access-Control-Allow-Methods"), "GET, POST, PUT");
            EXPECT_EQ(answer->get_header_value("Access-Control-Allow-Headers"),
                      "Authorization, Content-Type");
        }
    }
}

TEST_F(CrossOrigin, AnAnswerNamesOnlyTheConfiguredOriginAsItsReader)
{
    const httplib::Result allowed = Client().Get("/health", {{"Origin", CloudProcess::ALLOWED_ORIGIN}});
    ASSERT_TRUE(allowed);
    EXPECT_EQ(allowed->get_header_value("Access-Control-Allow-Origin"), CloudProcess::ALLOWED_ORIGIN);
    EXPECT_EQ(allowed->get_header_value("Vary"), "Origin");
    const httplib::Result other = Client().Get("/health", {{"Origin", "https://elsewhere.example"}});
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 200); // the answer itself is the same: the browser keeps it from the page
    EXPECT_FALSE(other->has_header("Access-Control-Allow-Origin"));
}

} // namespace
