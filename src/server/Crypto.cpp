/*
 * Wraps OpenSSL's random, digest and HMAC calls and returns their bytes as lowercase hex. A call
 * that fails throws std::runtime_error, so an unfilled buffer is not handed on as a result.
 */
#include "server/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace cloud
{
namespace
{
std::string _hex(const unsigned char* bytes, std::size_t count)
{
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text(count * 2, '0');
    for (std::size_t i = 0; i < count; ++i)
    {
        // The high four bits come first: the byte 0x3a becomes "3a".
        text[2 * i] = DIGITS[bytes[i] >> 4];
        text[2 * i + 1] = DIGITS[bytes[i] & 0xf];
    }
    return text;
}
} // namespace

std::string Crypto::RandomHex(std::size_t bytes)
{
    std::vector<unsigned char> buffer(bytes);
    // RAND_bytes reports success only with 1; other values mean the buffer must not be used.
    if (RAND_bytes(buffer.data(), static_cast<int>(bytes)) != 1)
        throw std::runtime_error("the system's random generator failed");
    return _hex(buffer.data(), bytes);
}

std::string Crypto::Sha256Hex(std::string_view text)
{
    // The buffer fits OpenSSL's largest digest; length is then set to the 32 bytes SHA-256 fills,
    // which gives 64 characters.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return _hex(digest, length);
}

std::string Crypto::HmacSha256Hex(std::string_view key, std::string_view text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &length) == nullptr)
        throw std::runtime_error("HMAC-SHA256 failed");
    return _hex(digest, length);
}

bool Crypto::EqualInConstantTime(std::string_view a, std::string_view b)
{
    // The sizes must match first, because CRYPTO_memcmp reads the same number of bytes from both.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace cloud
