/*
 * Loads two JSON files into the store, one after the other: read, parse, flatten, replace the
 * node. A file is checked in full before its node is touched, and the first failure ends the load,
 * leaving a node replaced earlier with its new content.
 */
#include "server/DifficultyLoader.h"

#include "server/CloudLog.h"
#include "server/CloudStore.h"

#include <fstream>
#include <sstream>

namespace cloud
{

bool DifficultyLoader::Load(const std::string& directory, CloudStore& store, std::string& error)
{
    for (const std::string node : {"Difficulties", "Difficulties_test"})
    {
        const std::string file = directory + "/" + node + ".json";
        std::ifstream in(file);
        if (!in)
        {
            error = "cannot open " + file;
            return false;
        }
        std::stringstream text;
        text << in.rdbuf();
        // With exceptions switched off, bad JSON gives a discarded value, which the is_object()
        // test then refuses.
        const nlohmann::json record = nlohmann::json::parse(text.str(), nullptr, false);
        // An empty object has no leaves, so storing it would wipe the node.
        if (!record.is_object() || record.empty())
        {
            error = file + " is not a JSON object with members";
            return false;
        }
        std::vector<NodeLeaf> leaves;
        // The node's name is a single segment, hence the depth of 1.
        if (NodeTree::Flatten(record, node, 1, leaves, error) != TreeFault::NONE)
        {
            error = file + ": " + error;
            return false;
        }
        const Stored<bool> replaced = store.ReplaceSubtree(node, leaves);
        if (replaced.Status != PgStatus::OK)
        {
            error = "cannot store " + node + ": " + replaced.Error;
            return false;
        }
        CloudLog::Info("difficulties_loaded", {{"node", node}, {"leaves", leaves.size()}});
    }
    return true;
}

} // namespace cloud
