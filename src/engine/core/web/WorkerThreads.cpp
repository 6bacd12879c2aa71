// The page: the browser's thread, and the game's workers from the pool of Web Workers made as it loads.
#include "engine/core/WorkerThreads.h"

namespace engine
{

bool HasWorkerThreads()
{
    return false;
}

} // namespace engine
