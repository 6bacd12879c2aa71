// The JSON operations the record templates (engine/records/Record.h) are built from, kept
// out of line so that a header using records pulls in only nlohmann's forward
// declarations, not the whole library. Game code uses ReadRecord and WriteRecord instead.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine
{

class RecordJson
{
public:
    // A JSON value whose object members keep their insertion order.
    using Node = nlohmann::ordered_json;

    // The member of an object by name, or null when it is missing (or node is no object).
    static const Node* Member(const Node& object, const char* name);
    static bool IsObject(const Node& node);
    static bool IsArray(const Node& node);
    // Items of an array (0 for anything else), and one item by index (< Size).
    static std::size_t Size(const Node& array);
    static const Node& At(const Node& array, std::size_t index);

    // Converts a value into a member type. False, with out untouched, when it does not fit:
    // another JSON type, an integer outside the member's range (3.0 is not an integer),
    // or a number that is not finite or too large for a float.
    static bool Get(const Node& node, int& out);
    static bool Get(const Node& node, std::int64_t& out);
    static bool Get(const Node& node, float& out);
    static bool Get(const Node& node, double& out);
    static bool Get(const Node& node, bool& out);
    static bool Get(const Node& node, std::string& out);

    // Replaces node with a value. A float is written with the fewest digits that read back
    // as the same float (0.1f is written 0.1).
    static void Set(Node& node, int value);
    static void Set(Node& node, std::int64_t value);
    static void Set(Node& node, float value);
    static void Set(Node& node, double value);
    static void Set(Node& node, bool value);
    static void Set(Node& node, const std::string& value);
    // Replaces node with an empty object or array.
    static void MakeObject(Node& node);
    static void MakeArray(Node& node);
    // Appends a null member to an object (a null item to an array) and returns it.
    static Node& Add(Node& object, const char* name);
    static Node& Append(Node& array);

    // Logs the one line for a member that was refused: where it came from (context),
    // the member's path inside the record ("Tracks[2].Time") and what it should have been.
    static void RefuseMember(std::string_view context, std::string_view path, std::string_view expected,
                             bool asArrayItems);
    // Logs the one line for a whole document that was refused.
    static void RefuseDocument(std::string_view context, std::string_view reason);
};

} // namespace engine
