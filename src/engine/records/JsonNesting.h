// How deeply arrays and objects nest in JSON text, found by one scan that builds
// nothing. nlohmann's parser itself keeps its own stack, but writing a tree back out,
// copying it and comparing it recurse once per level: a hostile document of a few
// thousand nested arrays overflows the stack there. Every reader of outside JSON refuses
// text nested deeper than MAX_DEPTH before parsing it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine
{

class JsonNesting
{
public:
    // Far deeper than any file or record the game writes (they nest a handful of
    // levels), far shallower than what could trouble the stack.
    static constexpr std::size_t MAX_DEPTH = 64;

    // The deepest nesting in text: 0 for a bare number or string, 1 for [1] or {"a":1},
    // 2 for [[1]]. Brackets inside strings do not count. Text that is not JSON still
    // gets a number; the parser refuses it afterwards.
    static std::size_t Depth(std::string_view text);
    // True when text nests deeper than MAX_DEPTH.
    static bool TooDeep(std::string_view text) { return Depth(text) > MAX_DEPTH; }
    // The reason to log for a refused document: "nests arrays and objects deeper than 64 levels".
    static std::string TooDeepReason();
};

} // namespace engine
