/*
 * Builds a text strip across the canvas once, then rewrites its whole line whenever Show is
 * called.
 */
#include "app/ReplayBanner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiText.h"

#include <string>

namespace app
{

ReplayBanner::ReplayBanner(engine::UiCanvas& canvas)
{
    engine::GameObject& banner = canvas.Root().GetScene().CreateObject("ReplayBanner", &canvas.Root().GetTransform());
    auto& rect = banner.AddComponent<engine::RectTransform>();
    rect.AnchorMin = {0.0f, 0.07f}; // above the markers that sit on the screen's edge
    rect.AnchorMax = {1.0f, 0.11f};
    rect.SizeDelta = {0.0f, 0.0f};
    m_text = &banner.AddComponent<engine::UiText>();
    m_text->FontSize = 30.0f;
    m_text->Bold = true;
    m_text->Color = {1.0f, 0.77f, 0.14f, 1.0f};
    // Gives the line its first text, at normal speed, before any caller reports a state.
    Show(1, false, false);
}

void ReplayBanner::Show(int speed, bool paused, bool ended)
{
    // The end outranks a pause, and either one hides the speed: (4, true, false) reads PAUSED, not
    // 4x.
    const std::string state = ended ? "ENDED" : paused ? "PAUSED" : std::to_string(speed) + "x";
    m_text->Text = "REPLAY " + state + "   Space pause  1 2 4 speed  R start  Esc quit";
}

} // namespace app
