/*
 * Reads and writes the sign-in credentials as one JSON object. Load parses the whole file and lets
 * the helpers pull out its members, which report faults through a shared damage text; one fault is
 * enough to set the file aside and start with empty credentials. Save goes the other way: it
 * writes a temporary file beside the target, flushes it to disk and only then renames it over the
 * old one, so a failed write leaves the previous credentials in place.
 */
#include "platform/CloudCredentials.h"

#include "engine/core/Log.h"
#include "engine/storage/TextFile.h"
#include "platform/DamagedFile.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
namespace
{
using Json = nlohmann::json;

// A member that is there but not a text is damage: without it the device would sign in
// as someone new.
std::string _text(const Json& object, const char* name, std::string& damage)
{
    const auto it = object.find(name);
    // An absent member is not damage: it reads as empty, and the file still loads.
    if (it == object.end())
        return {};
    if (it->is_string())
        return it->get<std::string>();
    damage = std::string("\"") + name + "\" is not a text";
    return {};
}

// An absent account gives an empty one. The members are read in the order written, and each fault
// overwrites damage, so the warning names the last one found.
CloudCredentials::Account _account(const Json& root, const char* name, std::string& damage)
{
    const auto it = root.find(name);
    if (it == root.end())
        return {};
    if (!it->is_object())
    {
        damage = std::string("\"") + name + "\" is not an object";
        return {};
    }
    return {_text(*it, "key", damage), _text(*it, "userId", damage), _text(*it, "displayName", damage),
            _text(*it, "refreshToken", damage)};
}

Json _json(const CloudCredentials::Account& account)
{
    return {{"key", account.Key},
            {"userId", account.UserId},
            {"displayName", account.DisplayName},
            {"refreshToken", account.RefreshToken}};
}

bool _writeAll(int fd, const std::string& text)
{
    std::size_t written = 0;
    // One write may take only part of the text: if 300 of 500 bytes go out, the next call starts
    // at byte 300 with 200 left. A result of 0 counts as failure, so the loop cannot spin without
    // progress.
    while (written < text.size())
    {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}
} // namespace

CloudCredentials CloudCredentials::Load(const std::string& path)
{
    std::string text;
    if (engine::TextFile::Read(path, text) != engine::TextFile::ReadResult::OK)
        return {}; // missing: a first sign-in; unreadable: logged
    // With exceptions off, text that is not JSON gives a discarded value, which is_object() below
    // turns down.
    const Json root = Json::parse(text, nullptr, false);
    CloudCredentials credentials;
    std::string damage = root.is_object() ? std::string() : "not a JSON object";
    if (root.is_object())
    {
        credentials.DeviceSecret = _text(root, "deviceSecret", damage);
        credentials.Anonymous = _account(root, "anonymous", damage);
        credentials.GameService = _account(root, "gameService", damage);
    }
    if (damage.empty())
        return credentials;
    // Kept, so that the player it signed in can still be found again.
    CloudCredentials fresh;
    fresh.KeptAs = DamagedFile::SetAside(path);
    engine::Log::Warning(
        "[CloudCredentials.Load] " + path + " is damaged (" + damage +
        "): " + (fresh.KeptAs.empty() ? std::string("left where it is") : "kept as " + fresh.KeptAs) +
        "; this device signs in as a new one");
    return fresh;
}

bool CloudCredentials::Save(const std::string& path) const
{
    const Json root = {
        {"deviceSecret", DeviceSecret}, {"anonymous", _json(Anonymous)}, {"gameService", _json(GameService)}};
    // The replace handler swaps invalid UTF-8, say in a display name, for a replacement character;
    // the default handler would throw here.
    const std::string text = root.dump(4, ' ', false, Json::error_handler_t::replace) + "\n";
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
    {
        engine::Log::Error("[CloudCredentials.Save] Cannot write " + temporary + ": " + std::strerror(errno));
        return false;
    }
    // An older file made with a wider mode keeps it through O_CREAT: narrow it.
    const bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && _writeAll(fd, text) && ::fsync(fd) == 0;
    // Taken before close, which may change errno.
    const int error = errno;
    ::close(fd);
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        // When the writing succeeded it was the rename that failed, and its reason is in errno;
        // otherwise the reason is the one kept in error.
        engine::Log::Error("[CloudCredentials.Save] Cannot write " + path + ": " +
                           std::strerror(written ? errno : error));
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace platform
