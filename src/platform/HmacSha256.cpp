// The desktop's HMAC-SHA-256: OpenSSL's.
#include "platform/HmacSha256.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace platform
{

std::string HmacSha256(const std::string& key, const std::string& text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // HMAC returns null on failure and otherwise sets length, 32 for SHA-256.
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &length))
        return {};
    // The length is passed because a digest may hold zero bytes, which would end a C string early.
    return std::string(reinterpret_cast<const char*>(digest), length);
}

} // namespace platform
