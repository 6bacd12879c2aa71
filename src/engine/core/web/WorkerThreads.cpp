// The page: the browser's thread, and the store's worker from a pool of one Web Worker.
#include "engine/core/WorkerThreads.h"

namespace engine
{

bool HasWorkerThreads()
{
    return false;
}

} // namespace engine
