// Whether this build may start threads for work that could as well be done in place (the
// sounds' synthesis, the replay shelf). The desktop may; the page keeps to the Web Workers
// of the pool it starts with (the store's, the network's and the game service's workers):
// such work is then done where it is asked for, with the same results in the same order.
#pragma once

namespace engine
{

bool HasWorkerThreads();

} // namespace engine
