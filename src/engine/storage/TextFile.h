// Whole-file text reads and atomic whole-file writes, by full path. The data folder and
// the resources are built on it; game code goes through them instead.
#pragma once

#include <string>
#include <string_view>

namespace engine
{

class TextFile
{
public:
    enum class ReadResult
    {
        OK,      // out holds the whole file
        MISSING, // no file at the path (nothing logged: usually a normal case)
        FAILED   // the path exists but could not be read (a folder, no permission, an I/O
                 // error); one error line is logged
    };

    // Reads the whole file into out (replaced only on OK). Bytes are kept as they are.
    static ReadResult Read(const std::string& path, std::string& out);

    // Replaces the file with text so that a crash or a full disk can never leave it half
    // written: the text goes to a temporary file beside it, is flushed to the disk, then
    // renamed over the old file. False, with one error line and the old file intact and no
    // temporary left behind, when any step fails.
    static bool WriteAtomic(const std::string& path, std::string_view text);
};

} // namespace engine
