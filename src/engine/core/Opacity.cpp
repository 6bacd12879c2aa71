/*
 * Walks up the parents, multiplying the first Opacity on each object: 0.5 below 0.5 gives 0.25,
 * none gives 1.
 */
#include "engine/core/Opacity.h"

#include "engine/core/GameObject.h"

namespace engine
{

float Opacity::Effective(const GameObject& object)
{
    float alpha = 1.0f;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (const Opacity* opacity = t->Owner().GetComponent<Opacity>())
            alpha *= opacity->Value;
    return alpha;
}

} // namespace engine
