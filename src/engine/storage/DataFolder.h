// The user's data folder: where the game keeps its saves, its preferences, its embedded
// database and its log. Files in it are addressed by plain file names ("playerAuth.json");
// a name with a folder separator or ".." is refused, so nothing can reach outside it.
#pragma once

#include <string>
#include <string_view>

namespace engine
{

class DataFolder
{
public:
    // The folder SDL picks for the game's user data ($XDG_DATA_HOME/Starhaul/Starhaul on
    // Linux), created if missing. Empty, with one error logged, when there is none.
    static std::string DefaultPath();

    // Uses the directory at path (the --data-dir flag, a test's temporary folder or
    // DefaultPath()), creating it and its parents if missing. When path is empty or cannot
    // be created, one error is logged and the folder is unusable: every call below fails.
    explicit DataFolder(std::string path);

    bool IsUsable() const { return m_usable; }
    // The folder's path, without a trailing separator.
    const std::string& Path() const { return m_path; }

    // The longest file name taken: the system's limit is 255 bytes, and a store's name
    // gets suffixes of its own ("-wal", ".reserve", a damaged copy's date).
    static constexpr std::size_t MAX_NAME_LENGTH = 128;

    // Whether name is a plain file name: 1 to MAX_NAME_LENGTH bytes, no '/' or '\',
    // no "..", no control character (a NUL above all).
    static bool IsValidName(std::string_view name);
    // The name as a log line may quote it: control bytes as \xNN, cut at MAX_NAME_LENGTH.
    static std::string Printable(std::string_view name);
    // The full path of the file name in this folder (for the log file or the database);
    // empty, with one error logged, when the name is refused or the folder is unusable.
    std::string PathOf(std::string_view name) const;

    // Whether a regular file of this name is in the folder.
    bool Exists(std::string_view name) const;
    // Reads the whole file into out. False when it is missing (not logged: a first start)
    // or cannot be read or the name is refused (logged); out is untouched then.
    bool ReadText(std::string_view name, std::string& out) const;
    // Replaces the file with text atomically (temporary file, flush, rename). False with
    // one error line when it fails; the old file is then intact.
    bool WriteText(std::string_view name, std::string_view text) const;
    // Deletes the file. True when no such file remains (also when there was none); false,
    // logged, when the name is refused or it cannot be deleted (a folder is never deleted).
    bool Remove(std::string_view name) const;

private:
    std::string m_path;
    bool m_usable = false;
};

} // namespace engine
