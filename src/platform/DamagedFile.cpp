/*
 * Renames a file, and then its companions, to one free name stamped with the UTC time. The main
 * file goes first: if it cannot move, nothing else is touched, while a companion that fails is
 * only logged.
 */
#include "platform/DamagedFile.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace platform
{
namespace
{
constexpr int M_MAX_SAME_STAMP = 100; // set-asides within one second that get a number

std::string _stamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &utc);
    return text;
}

// Does not follow links, so a dangling link also counts as taken; a path that cannot be examined
// counts as free.
bool _taken(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}
} // namespace

std::string DamagedFile::SetAside(const std::string& path, const std::vector<std::string>& companions)
{
    std::string target = path + ".damaged-" + _stamp();
    // rename would silently replace an existing file, so a free name is sought first: "-2", then
    // "-3", up to "-100".
    for (int n = 2; _taken(target) && n <= M_MAX_SAME_STAMP; ++n)
        target = path + ".damaged-" + _stamp() + "-" + std::to_string(n);
    if (_taken(target) || std::rename(path.c_str(), target.c_str()) != 0)
    {
        engine::Log::Error("[DamagedFile] Cannot move " + path + " aside: " +
                           (_taken(target) ? std::string("too many copies") : std::strerror(errno)));
        return {};
    }
    for (const std::string& companion : companions)
        if (_taken(path + companion) &&
            std::rename((path + companion).c_str(), (target + companion).c_str()) != 0)
            engine::Log::Error("[DamagedFile] Cannot move " + path + companion +
                               " aside: " + std::strerror(errno));
    // Without a '/', rfind gives npos, and npos + 1 is 0: the whole name is returned.
    return target.substr(target.rfind('/') + 1);
}

} // namespace platform
