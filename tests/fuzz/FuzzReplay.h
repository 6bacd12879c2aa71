// The replay program's table of harnesses: each libFuzzer entry point under its name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz
{

struct Harness
{
    const char* Name;
    int (*TestOneInput)(const std::uint8_t* data, std::size_t size);
};

const std::vector<Harness>& Harnesses();

} // namespace fuzz
