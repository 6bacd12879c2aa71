/*
 * Turns plain file names into paths inside one folder and works on the files there. The
 * constructor settles once whether the folder can be used; PathOf then checks the name and that
 * flag for Exists, ReadText, WriteText and Remove, which take an empty path as failure. The
 * filesystem calls use the error_code overloads, so a disk error comes back as a result instead of
 * an exception.
 */
#include "engine/storage/DataFolder.h"

#include "engine/core/Log.h"
#include "engine/storage/TextFile.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace engine
{

std::string DataFolder::DefaultPath()
{
    char* path = SDL_GetPrefPath("Starhaul", "Starhaul");
    if (!path)
    {
        Log::Error(std::string("[DataFolder] no user data folder: ") + SDL_GetError());
        return {};
    }
    std::string result = path;
    // SDL allocated the string, so it goes back through SDL_free once it has been copied.
    SDL_free(path);
    return result;
}

DataFolder::DataFolder(std::string path) : m_path(std::move(path))
{
    // The size test keeps the root folder: "/data//" becomes "/data", but "/" stays "/".
    while (m_path.size() > 1 && m_path.back() == '/')
        m_path.pop_back();
    if (m_path.empty())
    {
        Log::Error("[DataFolder] no data folder given; nothing will be saved");
        return;
    }
    std::error_code error;
    // create_directories also returns false for a folder that already exists, so the error code
    // and is_directory decide instead.
    std::filesystem::create_directories(m_path, error);
    if (error || !std::filesystem::is_directory(m_path, error))
    {
        Log::Error("[DataFolder] cannot use '" + m_path + "' as the data folder: " +
                   (error ? error.message() : std::string("not a directory")) + "; nothing will be saved");
        return;
    }
    m_usable = true;
}

bool DataFolder::IsValidName(std::string_view name)
{
    // A NUL would cut the name short where the system reads it, so that a file beside
    // another ("cloud.sqlite3\0x" and its ".reserve") would land on that other file.
    const bool plainBytes = std::none_of(name.begin(), name.end(), [](char c) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8
        // names would be refused as control characters.
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '/' || c == '\\';
    });
    return !name.empty() && name.size() <= MAX_NAME_LENGTH && plainBytes &&
           name.find("..") == std::string_view::npos;
}

std::string DataFolder::Printable(std::string_view name)
{
    std::string shown;
    // The cut counts bytes of the name, not of the output: 128 control bytes still give 512
    // characters.
    for (const char c : name.substr(0, MAX_NAME_LENGTH))
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
        {
            static constexpr char M_DIGITS[] = "0123456789abcdef";
            shown += "\\x";
            shown += M_DIGITS[byte >> 4];
            shown += M_DIGITS[byte & 0xf];
        }
        else
            shown += c;
    }
    if (name.size() > MAX_NAME_LENGTH)
        shown += "... (" + std::to_string(name.size()) + " bytes)";
    return shown;
}

std::string DataFolder::PathOf(std::string_view name) const
{
    // Checked first, so the message further down can quote the name unescaped.
    if (!IsValidName(name))
    {
        Log::Error("[DataFolder] refused the file name '" + Printable(name) +
                   "': only plain file names are allowed");
        return {};
    }
    if (!m_usable)
    {
        Log::Error("[DataFolder] no usable data folder for '" + std::string(name) + "'");
        return {};
    }
    std::string path = m_path;
    // Only the root folder still ends in '/' here.
    if (path.back() != '/')
        path += '/';
    return path.append(name);
}

bool DataFolder::Exists(std::string_view name) const
{
    const std::string path = PathOf(name);
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

bool DataFolder::ReadText(std::string_view name, std::string& out) const
{
    const std::string path = PathOf(name);
    return !path.empty() && TextFile::Read(path, out) == TextFile::ReadResult::OK;
}

bool DataFolder::WriteText(std::string_view name, std::string_view text) const
{
    const std::string path = PathOf(name);
    return !path.empty() && TextFile::WriteAtomic(path, text);
}

bool DataFolder::Remove(std::string_view name) const
{
    const std::string path = PathOf(name);
    if (path.empty())
        return false;
    std::error_code error;
    // remove() would delete an empty folder, hence this test before it.
    if (std::filesystem::is_directory(path, error))
    {
        Log::Error("[DataFolder] will not remove '" + path + "': it is a folder");
        return false;
    }
    // This resets whatever is_directory left in error. A missing file is no error to remove(), so
    // that case ends in true.
    std::filesystem::remove(path, error);
    if (error)
    {
        Log::Error("[DataFolder] could not remove '" + path + "': " + error.message());
        return false;
    }
    return true;
}

} // namespace engine
