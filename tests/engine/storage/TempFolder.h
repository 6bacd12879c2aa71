// A fresh folder under the system's temporary folder for one test, deleted afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

class TempFolder
{
public:
    TempFolder()
    {
        // mkdtemp writes the unique name over the six X's, so it needs this writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "starhaul-test-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder()
    {
        // With an error code, remove_all reports failure without throwing out of the destructor.
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    // A copy would delete the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};
