#include "engine/storage/TextFile.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine
{
namespace
{
// The error number is passed in because close or unlink, called before logging, may change errno.
void _logFailure(const char* action, const std::string& path, int error)
{
    std::string line = "[Storage] could not ";
    line.append(action).append(" '").append(path).append("': ").append(std::strerror(error));
    Log::Error(line);
}

// The folder part of a path ("." for a bare name) and the temporary file beside it.
std::string _folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string _temporaryFor(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    // "saves/a.json" gives "saves/.a.json.tmp". Staying in the same folder keeps the rename within
    // one file system, which it needs in order to replace the file atomically.
    return path.substr(0, start) + "." + path.substr(start) + ".tmp";
}
} // namespace

TextFile::ReadResult TextFile::Read(const std::string& path, std::string& out)
{
    // Not blocking: a named pipe (or a device) under a save's name would otherwise hold
    // the game in open() or read() for as long as nobody writes to it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
    {
        if (errno == ENOENT || errno == ENOTDIR)
            return ReadResult::MISSING;
        _logFailure("read", path, errno);
        return ReadResult::FAILED;
    }
    struct stat info = {};
    const bool stated = ::fstat(fd, &info) == 0;
    const int error = errno;
    if (!stated || !S_ISREG(info.st_mode))
    {
        ::close(fd);
        if (!stated)
            _logFailure("read", path, error);
        else if (S_ISDIR(info.st_mode))
            _logFailure("read", path, EISDIR);
        else
            Log::Error("[Storage] could not read '" + path + "': not a regular file");
        return ReadResult::FAILED;
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;)
    {
        const ssize_t got = ::read(fd, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            const int error = errno;
            ::close(fd);
            _logFailure("read", path, error);
            return ReadResult::FAILED;
        }
        if (got == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    out = std::move(text);
    return ReadResult::OK;
}

bool TextFile::WriteAtomic(const std::string& path, std::string_view text)
{
    const std::string temporary = _temporaryFor(path);
    // O_TRUNC empties a temporary file that an interrupted run may have left.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        _logFailure("write", path, errno);
        return false;
    }
    auto fail = [&](int error)
    {
        ::unlink(temporary.c_str());
        _logFailure("write", path, error);
        return false;
    };

    std::size_t written = 0;
    while (written < text.size())
    {
        // write may take fewer bytes than asked: if 6 of 10 are taken, the next round starts at 6
        // with 4 to go.
        const ssize_t put = ::write(fd, text.data() + written, text.size() - written);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
        {
            const int error = errno;
            ::close(fd);
            return fail(error);
        }
        written += static_cast<std::size_t>(put);
    }
    // The data must be on the disk before the rename makes it the file, or a power cut
    // could leave an empty file under the old name.
    if (::fsync(fd) != 0)
    {
        const int error = errno;
        ::close(fd);
        return fail(error);
    }
    // close can still report a delayed write error, so it is checked before the rename.
    if (::close(fd) != 0)
        return fail(errno);
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
        return fail(errno);

    // Make the rename itself durable; the file is already whole either way.
    const int folder = ::open(_folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure here is not reported, as the new file is already in place.
    if (folder >= 0)
    {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

} // namespace engine
