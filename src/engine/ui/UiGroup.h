// Switches the pointer off for a whole branch of the UI: with Interactable false no
// button or handler at or below this object takes a press (presses on it still stop
// here); with BlocksRaycasts false the pointer passes through the branch to whatever is
// behind it. The branch's opacity is the core Opacity component on the same object.
#pragma once

#include "engine/core/Component.h"

namespace engine
{

class GameObject;

class UiGroup : public Component
{
public:
    // False when an enabled UiGroup on the object or any parent is not Interactable.
    static bool AllowsInteraction(const GameObject& object);

    bool Interactable = true;
    bool BlocksRaycasts = true;
};

} // namespace engine
