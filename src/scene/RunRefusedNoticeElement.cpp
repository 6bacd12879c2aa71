/*
 * Builds the notice as a full-screen root that carries the behaviour and a framed panel below it
 * that carries all that is seen. The caller gets the behaviour back, already linked to its panel
 * and its text line.
 */
#include "scene/RunRefusedNoticeElement.h"

#include "scene/UiElements.h"

#include "engine/core/GameObject.h"
#include "engine/core/Opacity.h"
#include "engine/ui/UiImage.h"
#include "game/screens/RunRefusedNotice.h"

namespace scene
{
namespace
{
const glm::vec4 M_AMBER{1.0f, 0.77f, 0.14f, 1.0f}; // the pilot's colour: a word from the crew
} // namespace

game::RunRefusedNotice& AddRunRefusedNotice(engine::GameObject& canvasRoot)
{
    engine::GameObject& root = AddElement(canvasRoot, "RunRefusedNotice", UiPlace::Stretch());
    auto& notice = root.AddComponent<game::RunRefusedNotice>();
    engine::GameObject& panel =
        AddElement(root, "Panel", UiPlace::At({0.5f, 1.0f}, {0.5f, 1.0f}, {0, -250}, {1000, 170}));
    panel.AddComponent<engine::Opacity>();
    AddImage(panel, "Back", UiPlace::Stretch(), "ui/panel-solid.svg");
    AddImage(panel, "Icon", UiPlace::At({0, 0.5f}, {0.5f, 0.5f}, {80, 0}, {90, 90}),
             "ui/icon-leaderboard.svg");
    // The line runs from 150 to 960 in a panel 1000 wide, clear of the icon, which covers 35 to
    // 125.
    notice.TxtLine = &AddText(panel, "Line", UiPlace::At({0, 0.5f}, {0, 0.5f}, {150, 0}, {810, 140}), "",
                              {38.0f, true, M_AMBER, engine::HorizontalAlignment::LEFT});
    notice.Panel = &panel;
    // Only the panel is switched off; the root with the notice stays active.
    panel.SetActive(false);
    return notice;
}

} // namespace scene
