/*
 * Finds the button a key press stands for by walking the canvas's object tree afresh on each call,
 * with nothing cached. The walk hands the nearest enclosing panel down to the children and gathers
 * buttons in one shared TopScreen. The largest button is then picked from that list, and the
 * middle of its rectangle becomes the point to press.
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
#include "game/screens/TopIGController.h"

namespace app
{
namespace
{

// A null Panel stands for buttons that lie under no panel, which is also the state the walk starts
// in.
struct TopScreen
{
    const engine::GameObject* Panel = nullptr;
    std::vector<const engine::UiButton*> Buttons;
};

bool _isPanel(const engine::GameObject& object)
{
    return object.GetComponent<game::DefaultDisplayer>() || object.GetComponent<game::PauseCard>();
}

float _area(const engine::UiButton& button)
{
    const glm::vec2 size = button.Object().GetComponent<engine::RectTransform>()->Rect().Size();
    return size.x * size.y;
}

// Walks the UI in draw order: a later panel with a pressable button covers the one before.
void _visit(const engine::GameObject& object, const engine::GameObject* panel, TopScreen& top)
{
    if (!object.ActiveInHierarchy() || object.GetComponent<game::TopIGController>())
        return;
    // Zero opacity drops the whole subtree, although its objects are still active.
    if (const engine::Opacity* opacity = object.GetComponent<engine::Opacity>();
        opacity && opacity->Value <= 0.0f)
        return;
    if (_isPanel(object))
        panel = &object;
    const engine::UiButton* button = object.GetComponent<engine::UiButton>();
    // The RectTransform test matters later: _area and ButtonCentre use that component without
    // checking for null.
    if (button && object.GetComponent<engine::RectTransform>() && button->Interactable && button->Enabled())
    {
        // The list starts over at a pressable button, not at the panel itself, so a later panel
        // without one leaves the earlier list standing.
        if (panel != top.Panel)
            top = {panel, {}};
        top.Buttons.push_back(button);
    }
    for (const engine::Transform* child : object.GetTransform().Children())
        _visit(child->Owner(), panel, top);
}

} // namespace

std::vector<const engine::UiButton*> TopScreenButtons(const engine::UiCanvas& canvas)
{
    TopScreen top;
    _visit(canvas.Root(), nullptr, top);
    return top.Buttons;
}

const engine::UiButton* MainButton(const engine::UiCanvas& canvas)
{
    const engine::UiButton* main = nullptr;
    // The comparison is strict, so of two equally large buttons the one drawn first wins.
    for (const engine::UiButton* button : TopScreenButtons(canvas))
        if (!main || _area(*button) > _area(*main))
            main = button;
    return main;
}

glm::vec2 ButtonCentre(const engine::UiButton& button)
{
    const SDL_FRect rect = button.Object().GetComponent<engine::RectTransform>()->ScreenRect();
    return {rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
}

glm::vec2 MainButtonPoint(const engine::UiCanvas& canvas, glm::ivec2 screenSize)
{
    const engine::UiButton* main = MainButton(canvas);
    return main ? ButtonCentre(*main) : glm::vec2(screenSize) * 0.5f;
}

} // namespace app
