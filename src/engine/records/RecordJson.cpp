/*
 * Holds the JSON operations that the record templates call for each member. Reading finds a node
 * with Member or At and passes it to a Get overload, which checks kind and range before it
 * assigns, so a false result leaves the caller's value alone. Writing goes the other way:
 * MakeObject or MakeArray sets a node's kind, Add or Append yields a child, and Set or a nested
 * call fills it. The class keeps no state; refusals end as one warning in the log.
 */
#include "engine/records/RecordJson.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine
{

const RecordJson::Node* RecordJson::Member(const Node& object, const char* name)
{
    if (!object.is_object())
        return nullptr;
    // The result points into object, so it holds only while that object lives and is not changed.
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

bool RecordJson::IsObject(const Node& node) { return node.is_object(); }

bool RecordJson::IsArray(const Node& node) { return node.is_array(); }

std::size_t RecordJson::Size(const Node& array) { return array.is_array() ? array.size() : 0; }

// Nothing checks the index here: callers stay below Size.
const RecordJson::Node& RecordJson::At(const Node& array, std::size_t index) { return array[index]; }

namespace
{
// Integers arrive as signed (negative) or unsigned (non-negative) JSON numbers; reading
// an unsigned one through get<int64_t> would wrap above INT64_MAX, so each kind is
// range-checked on its own.
template <typename Int>
bool _getInteger(const RecordJson::Node& node, Int& out)
{
    // This test must come first, because is_number_integer is true for unsigned numbers too. For
    // an int, 3000000000 is refused here as it exceeds 2147483647.
    if (node.is_number_unsigned())
    {
        const auto value = node.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))
            return false;
        out = static_cast<Int>(value);
        return true;
    }
    // Takes negative numbers from parsed text, and also non-negative ones that Set stored from a
    // signed type.
    if (node.is_number_integer())
    {
        const auto value = node.get<std::int64_t>();
        if (value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max())
            return false;
        out = static_cast<Int>(value);
        return true;
    }
    return false;
}
} // namespace

bool RecordJson::Get(const Node& node, int& out) { return _getInteger(node, out); }

bool RecordJson::Get(const Node& node, std::int64_t& out) { return _getInteger(node, out); }

bool RecordJson::Get(const Node& node, double& out)
{
    if (!node.is_number())
        return false;
    const double value = node.get<double>();
    if (!std::isfinite(value))
        return false;
    out = value;
    return true;
}

bool RecordJson::Get(const Node& node, float& out)
{
    double value = 0.0;
    // The limit is checked before narrowing: 1e39 is finite as a double but has no float value.
    if (!Get(node, value) || std::abs(value) > std::numeric_limits<float>::max())
        return false;
    out = static_cast<float>(value);
    return true;
}

bool RecordJson::Get(const Node& node, bool& out)
{
    if (!node.is_boolean())
        return false;
    out = node.get<bool>();
    return true;
}

bool RecordJson::Get(const Node& node, std::string& out)
{
    if (!node.is_string())
        return false;
    out = node.get_ref<const std::string&>();
    return true;
}

void RecordJson::Set(Node& node, int value) { node = value; }

void RecordJson::Set(Node& node, std::int64_t value) { node = value; }

void RecordJson::Set(Node& node, float value)
{
    // The shortest text of the float, read back as a double: 0.1f becomes 0.1 rather
    // than 0.10000000149011612, and reads back as exactly 0.1f.
    // Written with the fewest significant digits that read back as the same float (nine
    // always do), which is the shortest text; every standard library has these calls.
    if (!std::isfinite(value))
    {
        node = static_cast<double>(value);
        return;
    }
    char text[32];
    for (int digits = 1; digits <= std::numeric_limits<float>::max_digits10; ++digits)
    {
        // For 0.25f one digit does not read back as the same float, so the loop goes on to two and
        // stops at "0.25".
        std::snprintf(text, sizeof(text), "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value)
            break;
    }
    node = std::strtod(text, nullptr);
}

void RecordJson::Set(Node& node, double value) { node = value; }

void RecordJson::Set(Node& node, bool value) { node = value; }

void RecordJson::Set(Node& node, const std::string& value) { node = value; }

void RecordJson::MakeObject(Node& node) { node = Node::object(); }

// Without this an empty vector would be written as null instead of [].
void RecordJson::MakeArray(Node& node) { node = Node::array(); }

// A later Add to the same object may move its members, so fill the returned node before adding the
// next.
RecordJson::Node& RecordJson::Add(Node& object, const char* name) { return object[name]; }

RecordJson::Node& RecordJson::Append(Node& array)
{
    array.push_back(nullptr);
    // Valid until the next Append, which may reallocate the array.
    return array.back();
}

void RecordJson::RefuseMember(std::string_view context, std::string_view path, std::string_view expected,
                              bool asArrayItems)
{
    std::string line = "[Record] ";
    line.append(context).append(": member '").append(path).append("' should be ");
    if (asArrayItems)
        line.append("an array whose items are each ");
    line.append(expected).append("; it keeps its default");
    Log::Warning(line);
}

void RecordJson::RefuseDocument(std::string_view context, std::string_view reason)
{
    std::string line = "[Record] ";
    line.append(context).append(": ").append(reason).append("; nothing was read");
    Log::Warning(line);
}

} // namespace engine
