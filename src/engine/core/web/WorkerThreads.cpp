// The page: one thread, the browser's.
#include "engine/core/WorkerThreads.h"

namespace engine
{

bool HasWorkerThreads()
{
    return false;
}

} // namespace engine
