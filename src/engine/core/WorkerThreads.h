// Whether this build may start threads of its own. The desktop may; the page keeps to the
// one Web Worker it starts with, the store's: work that would go to a thread of its own is
// then done where it is asked for, with the same results in the same order.
#pragma once

namespace engine
{

bool HasWorkerThreads();

} // namespace engine
