// A finger's press and lift at the middle of a button, as the pointer routing delivers
// them: the button clicks when it can be interacted with.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"

inline void PressButton(engine::UiButton& button)
{
    const engine::RectTransform* rect = button.Object().GetComponent<engine::RectTransform>();
    const glm::vec2 middle = rect ? rect->Rect().Center() : glm::vec2(0.0f);
    button.OnPointerDown(middle);
    button.OnPointerUp(middle);
}
