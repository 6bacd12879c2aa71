/*
 * Loads the RSA signing key from a PEM file, or makes one and stores it when the path does not
 * exist. Only the private half goes to disk; the public PEM is derived from it on both paths. A
 * failure returns no key and puts the reason in error.
 */
#include "identity/SigningKey.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace identity
{
namespace
{
using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;
using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// Copies the text out, because the pointer leads into memory that the BIO frees with itself.
std::string _text(BIO* bio)
{
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    return length > 0 ? std::string(data, static_cast<std::size_t>(length)) : std::string();
}

std::string _publicPem(EVP_PKEY* key)
{
    Bio out(BIO_new(BIO_s_mem()), &BIO_free);
    if (!out || PEM_write_bio_PUBKEY(out.get(), key) != 1)
        return {};
    return _text(out.get());
}

std::string _privatePem(EVP_PKEY* key)
{
    Bio out(BIO_new(BIO_s_mem()), &BIO_free);
    // The null cipher leaves the PEM unencrypted, so the file's mode is what keeps the key
    // private.
    if (!out || PEM_write_bio_PrivateKey(out.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return {};
    return _text(out.get());
}

bool _readAll(int fd, std::string& text)
{
    char buffer[4096];
    for (;;)
    {
        const ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

bool _writeAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size())
    {
        // A write may take only part of the text: if 1000 of 1700 bytes go out, the next round
        // starts at offset 1000 with 700 left.
        const ssize_t put = write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += static_cast<std::size_t>(put);
    }
    return fsync(fd) == 0;
}
} // namespace

std::optional<SigningKey> SigningKey::LoadOrCreate(const std::string& path, std::string& error)
{
    SigningKey signingKey;
    // A symbolic link as the last part of the path fails to open with an error other than ENOENT,
    // so it ends in the error below and not in a new key.
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0)
    {
        struct stat status
        {};
        std::string pem;
        // The status comes from the open descriptor, so the checks below concern the very file
        // that was read, even if the path is replaced meanwhile.
        const bool read = fstat(fd, &status) == 0 && _readAll(fd, pem);
        close(fd);
        if (!read)
        {
            error = "cannot read " + path;
            return std::nullopt;
        }
        // Any group or other permission bit refuses the file: 0640 & 077 leaves 040, while 0600
        // and 0400 leave 0.
        if (!S_ISREG(status.st_mode) || (status.st_mode & 077) != 0 || status.st_uid != geteuid())
        {
            error = path + " must be a file of this user's that only it may read (mode 0600)";
            return std::nullopt;
        }
        Bio in(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
        Key key(in ? PEM_read_bio_PrivateKey(in.get(), nullptr, nullptr, nullptr) : nullptr, &EVP_PKEY_free);
        if (!key || EVP_PKEY_base_id(key.get()) != EVP_PKEY_RSA || EVP_PKEY_bits(key.get()) < 2048)
        {
            error = path + " holds no RSA private key of at least 2048 bits";
            return std::nullopt;
        }
        signingKey.m_privatePem = std::move(pem);
        signingKey.m_publicPem = _publicPem(key.get());
        return signingKey;
    }
    // Only a missing file leads on to a new key; a file that exists but cannot be opened must not
    // be taken for a first run.
    if (errno != ENOENT)
    {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }

    Key key(EVP_RSA_gen(BITS), &EVP_PKEY_free);
    if (!key)
    {
        error = "cannot make a signing key";
        return std::nullopt;
    }
    signingKey.m_privatePem = _privatePem(key.get());
    signingKey.m_publicPem = _publicPem(key.get());
    // Made new and owner-only from its first byte; a file that appeared meanwhile is not
    // written over.
    const int out = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0)
    {
        error = "cannot make " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    const bool written = _writeAll(out, signingKey.m_privatePem);
    close(out);
    if (!written || signingKey.m_privatePem.empty() || signingKey.m_publicPem.empty())
    {
        // Removes the incomplete file, which the next call would otherwise find and refuse instead
        // of making a new key.
        unlink(path.c_str());
        error = "cannot write " + path;
        return std::nullopt;
    }
    return signingKey;
}

} // namespace identity
