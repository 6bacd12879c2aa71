// The page: its allocator works inside the wasm memory the browser gives it, which never
// shrinks; there is no threshold for large blocks to set.
#include "app/LargeAllocations.h"

namespace app
{

void KeepLargeAllocationsOutOfTheHeap() {}

} // namespace app
