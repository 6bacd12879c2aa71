/*
 * Walks from an object up through its parents and refuses at the first enabled, non-interactable
 * group; disabled groups are passed over.
 */
#include "engine/ui/UiGroup.h"

#include "engine/core/GameObject.h"

namespace engine
{

bool UiGroup::AllowsInteraction(const GameObject& object)
{
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (const UiGroup* group = t->Owner().GetComponent<UiGroup>();
            group && group->Enabled() && !group->Interactable)
            return false;
    return true;
}

} // namespace engine
