// Every heap allocation of the benchmark program, counted at the process's allocator:
// malloc, calloc, realloc and the aligned allocations are replaced for the whole process
// (operator new reaches them through malloc), so allocations made inside SDL and the other
// libraries count as well as the game's own. Each one is also attributed to whoever asked
// for it, so a benchmark can tell the game's share from the libraries'.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>

namespace bench
{

struct AllocationCount
{
    std::size_t Total = 0;   // every allocation of every thread
    std::size_t Project = 0; // those asked for by the game's own code (see AllocationCounter.cpp)

    AllocationCount operator-(const AllocationCount& earlier) const
    {
        return {Total - earlier.Total, Project - earlier.Project};
    }
};

// The allocations counted since the program started.
AllocationCount CountedAllocations();

// Sets the benchmark's counters allocs_per_frame (every allocation) and
// project_allocs_per_frame, averaged over its iterations since `start` was counted.
void ReportAllocationsPerFrame(benchmark::State& state, const AllocationCount& start);

} // namespace bench
