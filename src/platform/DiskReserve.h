// A little room on the disk kept for the writes the player earns: a file of zeros next
// to the store, given back when the disk is full so that a write which would otherwise
// wait in memory (and be lost with the process) can still be saved, and taken again at
// a later start once there is room. Worker thread only.
#pragma once

#include <cstddef>
#include <string>

namespace platform
{

class DiskReserve
{
public:
    static constexpr std::size_t BYTES = 256 * 1024;

    explicit DiskReserve(std::string path) : m_path(std::move(path)) {}

    // Makes the file when it is missing; a disk without room leaves it missing (no log:
    // the reserve only matters once the disk is full).
    void Take() const;
    // Removes the file; true when there was one, so that its room is free now.
    bool Release() const;

private:
    std::string m_path;
};

} // namespace platform
