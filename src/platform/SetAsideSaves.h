// What the start had to do with the player's saves before anything was read: the names
// of the damaged files it moved aside. A scene service, so that the login screen can say
// that the game begins anew and the old save is kept.
#pragma once

#include <string>
#include <vector>

namespace platform
{

struct SetAsideSaves
{
    std::vector<std::string> KeptAs; // file names in the data folder, in the order they were moved

    bool Any() const { return !KeptAs.empty(); }
};

} // namespace platform
