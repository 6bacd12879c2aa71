/*
 * Each call plays the animator state of the same name; Animator must be set first, which the
 * asserts check in builds without NDEBUG.
 */
#include "game/pickups/CollectibleCollectedDisplayer.h"

#include "engine/animation/Animator.h"

#include <cassert>

namespace game
{

void CollectibleCollectedDisplayer::Collect()
{
    assert(Animator && "CollectibleCollectedDisplayer: Animator is not set");
    Animator->Play("Collect");
}

void CollectibleCollectedDisplayer::Drop()
{
    assert(Animator && "CollectibleCollectedDisplayer: Animator is not set");
    Animator->Play("Drop");
}

} // namespace game
