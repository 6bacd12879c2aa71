// How the process's allocator treats large blocks (rasters, surfaces, level-build buffers).
#pragma once

namespace app
{

// Every block of 256 KB or more gets pages of its own, handed back to the system when it is
// freed. By default glibc raises that threshold each time it frees such a block, after
// which blocks of that size come from the heap, whose pages stay with the process: with
// rasters made and freed at every level, the heap then grew level after level although
// what it held did not. Call once, before the game allocates much.
void KeepLargeAllocationsOutOfTheHeap();

} // namespace app
