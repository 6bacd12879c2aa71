#include "platform/DiskReserve.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform
{

void DiskReserve::Take() const
{
    // The system would read a name with a NUL only up to it: another file's name.
    if (m_path.find('\0') != std::string::npos)
        return;
    struct stat info
    {};
    if (::stat(m_path.c_str(), &info) == 0 && static_cast<std::size_t>(info.st_size) >= BYTES)
        return;
    std::FILE* file = std::fopen(m_path.c_str(), "wb");
    if (!file)
        return;
    const std::vector<char> zeros(BYTES, 0);
    const bool written = std::fwrite(zeros.data(), 1, zeros.size(), file) == zeros.size() &&
                         std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    std::fclose(file);
    if (!written)
        std::remove(m_path.c_str()); // a part of the room is no reserve
}

bool DiskReserve::Release() const
{
    if (std::remove(m_path.c_str()) != 0)
        return false;
    engine::Log::Warning("[DiskReserve] The disk is full: the room kept for saving is given to the "
                         "writes that wait");
    return true;
}

} // namespace platform
