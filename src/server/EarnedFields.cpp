#include "server/EarnedFields.h"

#include <cstdlib>

namespace cloud
{
namespace
{
bool _under(const std::string& inner, const std::string& outer)
{
    return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 && inner[outer.size()] == '/';
}

// A write at path replaces everything at or below it, and a leaf on the way down to it.
bool _covers(const std::string& path, const std::string& field)
{
    return path == field || _under(field, path) || _under(path, field);
}

// The value the write leaves in the field: 0 when it leaves none; nullopt when it is not a
// whole number (a text, a fraction, an object made of it), which the rule refuses like a rise.
std::optional<std::int64_t> _written(const std::vector<NodeLeaf>& leaves, const std::string& field)
{
    for (const NodeLeaf& leaf : leaves)
        if (_under(leaf.Path, field))
            return std::nullopt;
    for (const NodeLeaf& leaf : leaves)
        if (leaf.Path == field)
        {
            char* end = nullptr;
            const double value = std::strtod(leaf.Value.c_str(), &end);
            if (end == leaf.Value.c_str() || *end != '\0' || value != static_cast<double>(static_cast<std::int64_t>(value)))
                return std::nullopt;
            return static_cast<std::int64_t>(value);
        }
    return 0;
}
} // namespace

bool EarnedFields::Touches(const std::string& root, const std::string& path)
{
    return _covers(path, root + "/" + CURR_LEVEL) || _covers(path, root + "/" + GOLD);
}

std::string EarnedFields::CheckWrite(const std::string& root, const std::string& path,
                                     const std::vector<NodeLeaf>& leaves, const EarnedValues& stored)
{
    const std::string level = root + "/" + CURR_LEVEL, gold = root + "/" + GOLD;
    if (_covers(path, level))
    {
        const std::optional<std::int64_t> written = _written(leaves, level);
        if (!written || *written != stored.CurrLevel)
            return "CurrLevel changes only with a verified run (POST /v1/runs): it is " +
                   std::to_string(stored.CurrLevel);
    }
    if (_covers(path, gold))
    {
        const std::optional<std::int64_t> written = _written(leaves, gold);
        if (!written || *written > stored.Gold)
            return "Gold rises only with a verified win (POST /v1/runs): it is " + std::to_string(stored.Gold);
    }
    return {};
}

} // namespace cloud
