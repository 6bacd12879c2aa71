// A save the game cannot use but must not lose: it is moved aside under a new name in
// the same folder ("cloud.sqlite3.damaged-20270102-131500"), never deleted, so that a
// player or a support hand can still get it back.
#pragma once

#include <string>
#include <vector>

namespace platform
{

class DamagedFile
{
public:
    // Renames path, and each of path + companion that exists ("-wal", "-shm"), to the
    // same name with ".damaged-<UTC date and time>" added (and a number when that name is
    // taken). The file name it was kept as (no folder), or empty, logged, when it could
    // not be moved.
    static std::string SetAside(const std::string& path, const std::vector<std::string>& companions = {});
};

} // namespace platform
