#include "app/LargeAllocations.h"

#include "engine/core/Log.h"

#include <malloc.h>

namespace app
{

namespace
{
constexpr int M_LARGE_BLOCK_BYTES = 256 * 1024;
} // namespace

void KeepLargeAllocationsOutOfTheHeap()
{
    // A fixed threshold also turns off glibc's raising of it.
    if (mallopt(M_MMAP_THRESHOLD, M_LARGE_BLOCK_BYTES) != 1)
        engine::Log::Warning("Memory: the allocator kept its own threshold for large blocks");
}

} // namespace app
