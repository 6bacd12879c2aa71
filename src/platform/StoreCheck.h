// Before the store's file is opened: a file that would turn a player who signed in on
// this device into a new one without a word (an empty file), or a write-ahead log beside
// it that does not belong to it (another database's, which SQLite would play into the
// file and so overwrite it), is moved aside with the files that go with it, never
// deleted, and a new store is begun.
#pragma once

#include <string>

namespace platform
{

class StoreCheck
{
public:
    // filePath: the store's file. expectPlayer: the store should hold a player (one signed
    // in here before, on the embedded store). The file name the store was kept as, or empty
    // when it is opened as it is. One warning line when it was moved.
    static std::string SetAsideIfDamaged(const std::string& filePath, bool expectPlayer);
};

} // namespace platform
