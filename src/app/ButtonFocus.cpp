/*
 * Keeps one focused button for key and controller taps and draws a ring around it. The focus is
 * stored as an instance id, and Focused() resolves it afresh against the top screen's buttons,
 * falling back to the main button. Update and TapPoint both go through Focused(), so either may be
 * the first to notice a new screen. The ring is a single object made in the constructor and then
 * only moved, resized, shown or hidden.
 */
#include "app/ButtonFocus.h"

#include "app/MainButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace app
{
namespace
{

// Top to bottom, then left to right: the order a reader's eye takes.
bool _readsBefore(const engine::UiButton* a, const engine::UiButton* b)
{
    const engine::UiRect ra = a->Object().GetComponent<engine::RectTransform>()->Rect();
    const engine::UiRect rb = b->Object().GetComponent<engine::RectTransform>()->Rect();
    const glm::vec2 ca = ra.Center(), cb = rb.Center();
    // Centres up to 1 unit apart in height count as one row and go by x: 300.5 and 300 are level,
    // 302 and 300 are not.
    if (std::abs(ca.y - cb.y) > 1.0f)
        return ca.y > cb.y; // y up
    return ca.x < cb.x;
}

} // namespace

ButtonFocus::ButtonFocus(engine::UiCanvas& canvas) : m_canvas(canvas)
{
    engine::GameObject& root = canvas.Root();
    m_ring = &root.GetScene().CreateObject("KeyFocusRing", &root.GetTransform());
    m_ringRect = &m_ring->AddComponent<engine::RectTransform>();
    // Both anchors sit at the parent's corner, so Update can write a button's centre and size in
    // unchanged.
    m_ringRect->AnchorMin = m_ringRect->AnchorMax = {0.0f, 0.0f};
    auto& image = m_ring->AddComponent<engine::UiImage>();
    image.ArtPath = "ui/focus-ring.svg";
    image.RaycastTarget = false; // the finger presses the button under it
    m_ring->SetActive(false);
}

const engine::UiButton* ButtonFocus::Focused()
{
    const std::vector<const engine::UiButton*> buttons = TopScreenButtons(m_canvas);
    // Matching by id means no pointer to a button that has since gone is ever followed.
    for (const engine::UiButton* button : buttons)
        if (button->Object().InstanceId() == m_focusedId)
            return button;
    // A new screen on top, or the focused button went: the main button takes the focus.
    const engine::UiButton* main = MainButton(m_canvas);
    m_focusedId = main ? main->Object().InstanceId() : 0;
    return main;
}

void ButtonFocus::Update(const engine::Input& input)
{
    // Touches made by the keys themselves are left out, or pressing a key would hide the ring. A
    // key navigation in the same frame as a finger wins, being checked last.
    for (int i = 0; i < input.TouchCount(); ++i)
        if (const engine::Touch& touch = input.GetTouch(i);
            touch.Phase == engine::TouchPhase::BEGAN && touch.FingerId != engine::Input::KEY_TAP_FINGER_ID &&
            touch.FingerId != engine::Input::KEY_HOLD_FINGER_ID)
            m_keysInUse = false;
    if (input.KeyNavigated())
        m_keysInUse = true;

    const engine::UiButton* focused = Focused();
    if (focused && input.FocusStep() != 0)
    {
        std::vector<const engine::UiButton*> order = TopScreenButtons(m_canvas);
        std::stable_sort(order.begin(), order.end(), _readsBefore);
        const auto at = std::find(order.begin(), order.end(), focused);
        const int count = static_cast<int>(order.size());
        const int index = static_cast<int>(at - order.begin());
        // The remainder of a negative number is negative, hence the added count: from index 0 of
        // 3, step -1 gives -1, then 2.
        const int next = ((index + input.FocusStep()) % count + count) % count; // wraps round
        focused = order[static_cast<std::size_t>(next)];
        m_focusedId = focused->Object().InstanceId();
    }

    const bool show = focused && m_keysInUse;
    m_ring->SetActive(show);
    if (!show)
        return;
    // Over everything drawn, the panels made since among them.
    engine::Transform& root = m_canvas.Root().GetTransform();
    // Children later in the list draw on top; detaching and attaching again moves the ring to the
    // end.
    if (root.Children().back() != &m_ring->GetTransform())
    {
        m_ring->GetTransform().SetParent(nullptr, false);
        m_ring->GetTransform().SetParent(&root, false);
    }
    const engine::UiRect rect = focused->Object().GetComponent<engine::RectTransform>()->Rect();
    m_ringRect->AnchoredPosition = rect.Center();
    // The margin counts on both sides: a 200 by 80 button gets a 248 by 128 ring.
    m_ringRect->SizeDelta = rect.Size() + glm::vec2(2.0f * M_RING_MARGIN);
}

glm::vec2 ButtonFocus::TapPoint(glm::ivec2 screenSize)
{
    const engine::UiButton* focused = Focused();
    return focused ? ButtonCentre(*focused) : glm::vec2(screenSize) * 0.5f;
}

bool ButtonFocus::RingShown() const
{
    return m_ring->ActiveSelf();
}

} // namespace app
