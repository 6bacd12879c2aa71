/*
 * The desktop's answer: such work may get threads of its own.
 */
#include "engine/core/WorkerThreads.h"

namespace engine
{

bool HasWorkerThreads()
{
    return true;
}

} // namespace engine
