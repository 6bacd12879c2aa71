/*
 * Finds and reads text files under a root folder, tolerating differences in letter case. LoadText
 * first refuses unsuitable paths, then walks the folder parts through _findEntry, and last tries
 * the file name with each extension. The default root is worked out on first use and shared by all
 * later callers.
 */
#include "engine/storage/Resources.h"

#include "engine/core/Log.h"
#include "engine/storage/TextFile.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace engine
{
namespace
{
bool _sameIgnoringCase(std::string_view a, std::string_view b)
{
    // The sizes must match first, since std::equal reads b for the whole length of a. The casts
    // matter because tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The entry of folder named name, exactly or else in any letter case; empty when none.
std::filesystem::path _findEntry(const std::filesystem::path& folder, std::string_view name)
{
    std::error_code error;
    // The exact name wins over other spellings and avoids listing the folder.
    std::filesystem::path exact = folder / name;
    if (std::filesystem::exists(exact, error))
        return exact;
    // If the folder cannot be listed, the error code overload yields an end iterator and the loop
    // is skipped. Among several entries differing only in case, the first one listed is taken.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (_sameIgnoringCase(entry.path().filename().string(), name))
            return entry.path();
    return {};
}

bool _isRefused(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return true;
    std::size_t start = 0;
    while (start <= path.size())
    {
        // For the last part find gives npos, which min turns into the path's size. In "a/.." the
        // parts are "a" at 0 and ".." from 2 to 4, which is refused; "a..b" is one part and
        // passes.
        const std::size_t slash = std::min(path.find('/', start), path.size());
        if (path.substr(start, slash - start) == "..")
            return true;
        start = slash + 1;
    }
    return false;
}
} // namespace

const std::string& Resources::DefaultRoot()
{
    // A static local is initialised once, even with several threads calling, so the search and its
    // log line happen a single time.
    static const std::string s_root = [] {
        std::string root = STARHAUL_RESOURCE_DIR;
        if (char* base = SDL_GetBasePath())
        {
            std::error_code error;
            const std::filesystem::path installed =
                std::filesystem::path(base) / STARHAUL_INSTALLED_RESOURCE_DIR;
            SDL_free(base);
            // An installed tree holds the translations; a build folder has no such sibling.
            if (std::filesystem::is_directory(installed / "localisation", error))
                root = installed.lexically_normal().string();
        }
        Log::Info("[Resources] Reading the game's resources from " + root);
        return root;
    }();
    return s_root;
}

Resources::Resources() : m_root(DefaultRoot()) {}

Resources::Resources(std::string root) : m_root(std::move(root)) {}

bool Resources::LoadText(std::string_view path, std::string& out) const
{
    if (_isRefused(path))
    {
        Log::Error("[Resources] refused the resource path '" + std::string(path) +
                   "': it must be relative, without '..' or '\\'");
        return false;
    }

    // Resolve the folders one by one, so that each may differ in case.
    std::filesystem::path folder = m_root;
    // "Localisation/localisation_en" splits into the folders "Localisation" and the name
    // "localisation_en"; a path without a slash is all name.
    const std::size_t lastSlash = path.rfind('/');
    std::string_view folders =
        lastSlash == std::string_view::npos ? std::string_view{} : path.substr(0, lastSlash);
    const std::string_view name = lastSlash == std::string_view::npos ? path : path.substr(lastSlash + 1);
    while (!folders.empty())
    {
        const std::size_t slash = std::min(folders.find('/'), folders.size());
        const std::string_view part = folders.substr(0, slash);
        // Doubled slashes, as in "a//b/c", give an empty part, which is passed over.
        if (!part.empty())
        {
            folder = _findEntry(folder, part);
            if (folder.empty())
                return false;
        }
        folders = slash == folders.size() ? std::string_view{} : folders.substr(slash + 1);
    }

    // The order matters: a ".json" match in any letter case is taken before an exact ".txt" one.
    for (const char* extension : {".json", ".txt", ""})
    {
        const std::filesystem::path file = _findEntry(folder, std::string(name) + extension);
        std::error_code error;
        if (file.empty() || std::filesystem::is_directory(file, error))
            continue;
        // The first file found decides the result; if reading it fails, the remaining extensions
        // are not tried.
        return TextFile::Read(file.string(), out) == TextFile::ReadResult::OK;
    }
    return false;
}

} // namespace engine
