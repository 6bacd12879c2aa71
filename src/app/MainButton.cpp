/*
 * Finds the screen point a tap key should press by walking the canvas tree depth first. The walk
 * carries the nearest enclosing panel down to each button and updates a single best candidate,
 * whose rectangle's centre becomes the answer.
 */
#include "app/MainButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Opacity.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "game/screens/DefaultDisplayer.h"
#include "game/screens/PauseCard.h"

namespace app
{
namespace
{

struct Candidate
{
    const engine::GameObject* Panel = nullptr;
    const engine::UiButton* Button = nullptr;
    float Area = 0.0f;
};

bool _isPanel(const engine::GameObject& object)
{
    return object.GetComponent<game::DefaultDisplayer>() || object.GetComponent<game::PauseCard>();
}

// Walks the UI in draw order, keeping the top panel's largest pressable button.
void _visit(const engine::GameObject& object, const engine::GameObject* panel, Candidate& best)
{
    // An inactive or fully transparent object hides its whole subtree, so the walk stops here and
    // its children are not considered.
    if (!object.ActiveInHierarchy())
        return;
    if (const engine::Opacity* opacity = object.GetComponent<engine::Opacity>();
        opacity && opacity->Value <= 0.0f)
        return;
    if (_isPanel(object))
        panel = &object;
    const engine::UiButton* button = object.GetComponent<engine::UiButton>();
    if (const engine::RectTransform* rect = object.GetComponent<engine::RectTransform>();
        button && rect && button->Interactable && button->Enabled())
    {
        const glm::vec2 size = rect->Rect().Size();
        // Area counts only within one panel. After a 200x100 button on one panel, a 50x50 button
        // on a later panel still wins; an 80x80 one beside it then replaces that.
        const float area = size.x * size.y;
        // A later panel covers the one before; within a panel the larger button is the main one.
        if (panel != best.Panel || area > best.Area)
            best = {panel, button, area};
    }
    for (const engine::Transform* child : object.GetTransform().Children())
        _visit(child->Owner(), panel, best);
}

} // namespace

glm::vec2 MainButtonPoint(const engine::UiCanvas& canvas, glm::ivec2 screenSize)
{
    Candidate best;
    _visit(canvas.Root(), nullptr, best);
    if (!best.Button)
        return glm::vec2(screenSize) * 0.5f;
    // The component is certain to exist: _visit accepts a button only when its object has a
    // RectTransform.
    const SDL_FRect rect = best.Button->Object().GetComponent<engine::RectTransform>()->ScreenRect();
    return {rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
}

} // namespace app
