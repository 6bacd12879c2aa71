#include "platform/HmacSha256.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// RFC 4231's test cases: short and long keys (a key longer than the hash's block is hashed
// first), short and long texts, and a key and text of raw bytes.
TEST(HmacSha256, GivesTheStandardsTestVectors)
{
    struct Case
    {
        std::string Key;
        std::string Text;
        const char* Expected;
    };
    const Case cases[] = {
        {std::string(20, '\x0b'), "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {std::string(20, '\xaa'), std::string(50, '\xdd'),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {std::string(131, '\xaa'),
         "This is a test using a larger than block-size key and a larger than block-size data. The key needs "
         "to be hashed before being used by the HMAC algorithm.",
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
        {"", "", "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::HmacSha256Hex(c.Key, c.Text), c.Expected) << "text: " << c.Text;
}

} // namespace
