/*
 * Checks DatabasePath::Check from both sides: an empty string means the path is accepted, and
 * other text is the reason for refusing it.
 */
#include "platform/DatabasePath.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using platform::DatabasePath;

TEST(DatabasePath, AcceptsSegmentsOfLettersDigitsUnderscoresAndDashes)
{
    for (const std::string path : {"users", "users/AbC123xyz", "Difficulties_test", "users/a-b/C_9/0"})
        EXPECT_EQ(DatabasePath::Check(path), "") << path;
    // A segment of exactly the maximum length still passes; the refusals below try one character
    // more.
    EXPECT_EQ(DatabasePath::Check(std::string(DatabasePath::MAX_SEGMENT_LENGTH, 'a')), "");
}

TEST(DatabasePath, RefusesWhatCouldEscapeOrHideInAPath)
{
    // Ends with MAX_DEPTH + 1 segments, one too many: were the limit 3, this would build
    // "a/a/a/a".
    std::string deep = "a";
    for (std::size_t i = 1; i <= DatabasePath::MAX_DEPTH; ++i)
        deep += "/a";
    // The explicit length of 8 keeps the trailing NUL in its path, which a plain literal would
    // lose.
    const std::string cases[] = {
        "",
        "/",
        "/users",
        "users/",
        "users//u1",
        "..",
        "users/..",
        "users/./u1",
        "users/u1.Gold",
        "users\\u1",
        "users/u\n1",
        "users/u\x7f",
        std::string("users/u\0", 8),
        "users/u 1",
        "users/\xc3\xbc",
        "users/$u",
        "users/#",
        "users/[0]",
        std::string(DatabasePath::MAX_SEGMENT_LENGTH + 1, 'a'),
        deep,
    };
    for (const std::string& path : cases)
    {
        const std::string fault = DatabasePath::Check(path);
        EXPECT_NE(fault, "") << path;
        EXPECT_EQ(fault.find('\n'), std::string::npos) << "the fault text stays on one log line";
    }
}

} // namespace
