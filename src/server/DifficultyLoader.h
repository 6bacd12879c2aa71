// The administrator's load of the difficulty records: reads Difficulties.json and
// Difficulties_test.json from the game's shipped resource folder and replaces the nodes
// of the same names, each in one transaction. Players can read them and never write them.
#pragma once

#include <string>

namespace cloud
{

class CloudStore;

class DifficultyLoader
{
public:
    // False with error set when a file is missing or not a JSON object, or the store refused;
    // a record already loaded stays as it was.
    static bool Load(const std::string& directory, CloudStore& store, std::string& error);
};

} // namespace cloud
